// The bracket design page. The user picks the sensor, motor or cylinder the
// bracket holds, its mount type and shape, the material, the thickness and
// the dimensions A, B and C within the plate, thickness and hole limits; the
// design goes into a .bkt file, comes back from one, or goes to a parts
// design screen as the code
//   "PELT-" + bracket type + "-" + material + "-T.. -A.. -B.. -C.." + "-[" + kind + "," + SEQ + "]".
// Its state text (handed over with the code, given back at start) is ASCII
// and at most 512 bytes. It sends whole messages and never waits for an
// answer: several functions answer nothing, or an empty text.
var Pelt = (function () {
  'use strict';
  var STATE_LIMIT = 512;
  var MASTER = { '1': 'PELT_GetSensor_Mst', '2': 'PELT_GetMoter_Mst', '3': 'PELT_GetCylinder_Mst' };
  var SENSOR_DETAIL = { S0: 'PELT_GetNeji_Sensor_Dtl', S1: 'PELT_GetMaru_Sensor_Dtl', S2: 'PELT_GetHako_Sensor_Dtl' };
  var SENSOR_PATTERN = { S0: 'PELT_GetSensor_Neji_Bkt', S1: 'PELT_GetSensor_Maru_Bkt',
                         S2: 'PELT_GetSensor_Hako_Bkt' };
  var MOUNT = { sensor: 'PELT_GetPattern_Sensor', motor: 'PELT_GetPattern_Moter',
                centre: 'PELT_GetPattern_Center_Cyl', tanmen: 'PELT_GetPattern_Tanmen_Cyl' };
  var PATTERN = { motor: 'PELT_GetMoter_Bkt', centre: 'PELT_GetCenter_Cyl_Bkt', tanmen: 'PELT_GetTanmen_Cyl_Bkt' };
  // What the state text keeps, by its short names.
  var KEYS = { k: 'kind', s: 'seq', m: 'mount', e: 'men', r: 'rod', b: 'base', n: 'main', p: 'kakou', u: 'sub',
               f: 'face', i: 'rib', x: 'kotei', d: 'direction', mc: 'matecd', t: 't', a: 'a', bb: 'b', c: 'c' };

  var state = {};
  var file = { savename: '', custcd: '', memo: '', savedate: '', known: false };
  var data = {};
  var purposes = {};   // per function, what its requests in flight were for
  var restoring = false;
  var started = false;

  function $(id) { return document.getElementById(id); }
  function show(message) { $('status').textContent = message || ''; }
  var Form = PeltForm, NAMES = Form.NAMES, list = Form.list, isNumber = Form.isNumber, num = Form.num,
      choose = Form.choose, named = Form.named, distinct = Form.distinct, fillInfo = Form.fillInfo;
  function checks() { return Form.checks(state, data); }
  function code() { return Form.code(state, data); }

  function clearState() {
    state = { kind: '1', seq: '', mount: '', men: '', rod: '', base: '', main: '', kakou: '', sub: '', face: '',
              rib: '', kotei: '', direction: '0', matecd: '', t: '', a: '', b: '', c: '' };
  }

  function send(fname, fields, purpose) {
    if (purpose) {
      var key = fname.toLowerCase();
      (purposes[key] = purposes[key] || []).push(purpose);
    }
    Flash.request(fname, fields || [], false);
  }

  function purposeOf(fname) {
    var queue = purposes[fname];
    return queue && queue.length ? queue.shift() : '';
  }

  function family() {
    if (state.kind === '1') return 'sensor';
    if (state.kind === '2') return 'motor';
    return data.target && data.target.bktmount === '0' ? 'centre' : 'tanmen';
  }

  // ---- the state text ---------------------------------------------------

  function stateText() {
    var parts = [];
    for (var k in KEYS)
      if (state[KEYS[k]])
        parts.push(k + '=' + encodeURIComponent(state[KEYS[k]]));
    var text = parts.join('&');
    if (text.length > STATE_LIMIT)
      throw new Error('the state text is longer than ' + STATE_LIMIT + ' bytes');
    return text;
  }

  function readState(text) {
    clearState();
    String(text || '').split('&').forEach(function (pair) {
      var eq = pair.indexOf('=');
      if (eq <= 0 || !(pair.slice(0, eq) in KEYS))
        return;
      try {
        state[KEYS[pair.slice(0, eq)]] = decodeURIComponent(pair.slice(eq + 1));
      } catch (e) { /* a damaged value stays empty */ }
    });
    if (!MASTER[state.kind])
      state.kind = '1';
  }

  // ---- the target -------------------------------------------------------

  function resetFrom(level) {
    var levels = ['target', 'mount', 'pattern', 'material', 'thickness'];
    var from = levels.indexOf(level);
    if (from <= 0) {
      data.target = null; data.info = []; data.mtype = ''; data.detail = null; data.cylRows = [];
      data.mounts = []; data.mountRows = {};
    }
    if (from <= 1) { data.rotate = null; data.attach = null; data.defval = null; }
    if (from <= 2) data.pattern = null;
    if (from <= 3) { data.materials = []; data.thicknesses = []; }
    if (from <= 4) { data.limits = null; data.height = null; data.tcheck = ''; data.tminHole = null;
                     data.tminFix = null; data.holes = []; }
  }

  function setKind(kind, keep) {
    if (!keep) {
      var k = kind;
      clearState();
      state.kind = k;
    }
    $('kind').value = state.kind;
    data.targets = [];
    resetFrom('target');
    document.querySelectorAll('[data-kind]').forEach(function (el) {
      el.hidden = el.dataset.kind.split(' ').indexOf(state.kind) < 0;
    });
    ['typecd', 'series', 'bore', 'stroke'].forEach(function (id) { $(id).value = ''; });
    send(MASTER[state.kind], [], 'all');
    if (state.seq)
      chooseTarget(state.seq);
    render();
  }

  function search() {
    var v = function (id) { return $(id).value.trim(); };
    var fields = [['makercd', v('maker')], ['typecd', v('typecd')], ['series', v('series')]];
    if (state.kind === '1')
      fields.push(['shapecd', v('shape')], ['categoly', v('category')]);
    else if (state.kind === '2')
      fields.push(['key2', v('power')], ['key3', v('voltage')], ['key4', v('brake')], ['shapecd', v('frame')]);
    else
      fields.push(['shapecd', v('shape')], ['seq', ''], ['key4', v('rodend')], ['stroke', v('stroke')],
                  ['tube_dia', v('bore')]);
    send(MASTER[state.kind], fields, 'list');
  }

  function onMaster(answer, purpose) {
    var rows = answer.rows.filter(function (r) { return r.seq; });
    if (purpose === 'target') {
      if (rows.length === 1 && rows[0].seq === state.seq)
        takeTarget(rows[0]);
      return;
    }
    data.targets = rows;
    if (purpose === 'all') {
      choose('maker', distinct(rows, 'makercd', '全メーカー', 'makername'), '');
      choose('category', distinct(rows, 'category', 'すべて'), '');
      choose('shape', distinct(rows, 'shape', 'すべて'), '');
      choose('power', distinct(rows, 'power', 'すべて'), '');
      choose('voltage', distinct(rows, 'voltage', 'すべて'), '');
      choose('brake', distinct(rows, 'brakeflag', 'すべて'), '');
      choose('frame', distinct(rows, 'framecode', 'すべて'), '');
      choose('rodend', distinct(rows, 'rodend', 'すべて'), '');
    }
    if (!rows.length)
      show(answer.message || '該当する設計対象がありません。');
    render();
  }

  function chooseTarget(seq) {
    state.seq = seq;
    resetFrom('target');
    if (state.kind === '3')
      send('PELT_GetCylinder_Mst', [['seq', seq]], 'target');
    else
      send('PELT_GetTargetInfo', [['kind', state.kind], ['seq', seq], ['rod_def_dir', '']]);
    render();
  }

  function onTargetInfo(answer) {
    var row = answer.rows[0] || {};
    if (row.seq !== state.seq) {
      if (answer.message)
        show(answer.message);
      return;
    }
    takeTarget(row);
  }

  function takeTarget(row) {
    data.target = row;
    data.info = Object.keys(row).map(function (k) { return [Form.LABELS[k] || k, row[k]]; });
    if (state.kind === '1') {
      data.mtype = row.mtype;
      if (SENSOR_DETAIL[row.mtype])
        send(SENSOR_DETAIL[row.mtype], [['seq', state.seq]]);
    } else if (state.kind === '2') {
      send('PELT_GetMoter_Dtl', [['seq', state.seq]]);
    } else if (family() === 'centre') {
      state.rod = choose('rod', named('rod', ['']), '');
      send('PELT_GetCenter_Cyl_Dtl', [['seq', state.seq], ['men_type', '']]);
    } else {
      choose('men', named('men', ['0', '1']), state.men);
      state.men = $('men').value;
      requestTanmen();
    }
    render();
  }

  function requestTanmen() {
    send('PELT_GetTanmen_Cyl_Dtl', [['seq', state.seq], ['men_type', state.men], ['rod_def_dir', '']]);
  }

  function onDetail(answer) {
    var row = answer.rows[0];
    if (!row || !row.mounts) {
      show(answer.message || '詳細データがありません。');
      return;
    }
    data.detail = row;
    takeMounts(list(row.mounts));
  }

  function onCylinderDetail(answer, tanmen) {
    data.cylRows = answer.rows.filter(function (r) { return r.mounts; });
    if (!data.cylRows.length) {
      show(answer.message || '詳細データがありません。');
      render();
      return;
    }
    if (tanmen) {
      state.rod = choose('rod', named('rod', data.cylRows.map(function (r) { return r.rod_def_dir; })), state.rod);
    } else {
      state.men = choose('men', named('men', data.cylRows.map(function (r) { return r.men_type; })), state.men);
    }
    takeCylinderRow();
  }

  function takeCylinderRow() {
    var key = family() === 'tanmen' ? 'rod_def_dir' : 'men_type';
    var wanted = family() === 'tanmen' ? state.rod : state.men;
    data.detail = data.cylRows.filter(function (r) { return r[key] === wanted; })[0] || null;
    if (data.detail)
      takeMounts(list(data.detail.mounts));
    render();
  }

  // ---- mount type and shape ---------------------------------------------

  function takeMounts(mounts) {
    data.mounts = mounts;
    mounts.forEach(function (m) {
      if (!data.mountRows[m])
        send(MOUNT[family()], [['mount_type', m]]);
    });
    state.mount = choose('mount', mounts.map(function (m) { return [m, m]; }), state.mount);
    mountChanged();
  }

  function onMountRow(answer) {
    var row = answer.rows[0];
    if (!row || !row.mount_type)
      return;
    data.mountRows[row.mount_type] = row;
    var options = data.mounts.map(function (m) {
      return [m, data.mountRows[m] ? m + ' ' + data.mountRows[m].name : m];
    });
    choose('mount', options, state.mount);
    if (row.mount_type === state.mount)
      mountChanged();
  }

  function mountChanged() {
    resetFrom('mount');
    var row = data.mountRows[state.mount];
    if (!row) {
      render();
      return;
    }
    state.base = choose('base', list(row.bases).map(function (v) { return [v, v]; }), state.base);
    state.main = choose('main', named('main', list(row.mains)), state.main);
    state.kakou = choose('kakou', named('kakou', list(row.kakous)), state.kakou);
    var subs = family() === 'sensor' && data.mtype !== 'S2' ? row.dias : row.seidos;
    state.sub = choose('sub', named('sub', list(subs)), state.sub);
    var faces = list(row.faces);
    state.face = choose('face', named('face', faces.length ? faces : ['']), state.face);
    state.kotei = choose('kotei', named('kotei', list(row.koteis)), state.kotei);
    fillRibs();
    send('PELT_Mount_Type_Rotate', [['mount_type', state.mount]]);
    if (family() === 'motor')
      send('PELT_GetMoter_Attach', [['mount_type', state.mount]]);
    shapeChanged();
  }

  // The ribs the mount type offers, "R" only where its attachments (once
  // known) allow one. Answers whether the rib changed.
  function fillRibs() {
    var before = state.rib;
    var row = data.mountRows[state.mount];
    var ribs = row ? list(row.ribs) : [];
    if (family() !== 'sensor' && data.attach)
      ribs = ribs.filter(function (r) { return r !== 'R' || data.attach.rib === '1'; });
    if (!ribs.length)
      ribs = ['#'];
    state.rib = choose('rib', named('rib', ribs), state.rib);
    return state.rib !== before;
  }

  function shapeChanged() {
    resetFrom('pattern');
    if (family() === 'centre' || family() === 'tanmen')
      send('PELT_GetCylinder_Attach', [['mount_type', state.mount], ['main_type', state.main],
                                       ['face_type', state.face]]);
    requestPattern();
    render();
  }

  function requestDefaults() {
    if (!data.detail || !state.main)
      return;
    if (data.mtype === 'S0')
      send('PELT_GetDefVal_Sensor_Neji', [['size', data.detail.size], ['main_type', state.main]]);
    else if (data.mtype === 'S1')
      send('PELT_GetDefVal_Sensor_Maru', [['size', data.detail.dia], ['main_type', state.main]]);
  }

  function requestPattern() {
    if (!state.mount || !data.mountRows[state.mount])
      return;
    var f = family();
    if (f === 'sensor') {
      if (!SENSOR_PATTERN[data.mtype])
        return;
      requestDefaults();
      send(SENSOR_PATTERN[data.mtype], [['mount_type', state.mount], ['base_type', state.base],
                                        ['main_type', state.main], ['kakou_type', state.kakou],
                                        [data.mtype === 'S2' ? 'seido_type' : 'dia_type', state.sub]]);
    } else {
      send(PATTERN[f], [['mount_type', state.mount], ['base_type', state.base], ['main_type', state.main],
                        ['kakou_type', state.kakou], ['seido_type', state.sub], ['face_type', state.face],
                        ['rib_type', state.rib]]);
    }
  }

  function onPattern(answer) {
    var row = answer.rows[0];
    if (row && row.bkt_type) {
      if (row.mount_type !== state.mount || row.main_type !== state.main || row.kakou_type !== state.kakou)
        return; // an answer to an earlier choice
      var changed = !data.pattern || data.pattern.bkt_type !== row.bkt_type || data.pattern.name !== row.name;
      data.pattern = row;
      if (changed)
        applyDefaults();
      send('PELT_GetMaterial_M', [['partsid', row.bkt_type], ['codename', '']]);
    } else {
      data.pattern = null;
      resetFrom('material');
    }
    render();
  }

  // The shape's default dimensions and thickness; while a saved design is
  // restored only those it lacks.
  function applyDefaults() {
    var p = data.pattern, d = data.defval || {};
    var defaults = { a: d.a_def || p.a_def, b: d.b_def || p.b_def,
                     c: num(p.c_max) > 0 ? (d.c_def || p.c_def) : '0', t: d.t_def || p.t_def };
    for (var k in defaults)
      if (!restoring || !state[k])
        state[k] = defaults[k];
  }

  // ---- material, thickness and limits ------------------------------------

  function onMaterials(answer) {
    if (!data.pattern)
      return;
    var rows = answer.rows.filter(function (r) { return r.codename && r.partsid === data.pattern.bkt_type; });
    if (answer.rows.length && answer.rows[0].partsid && answer.rows[0].partsid !== data.pattern.bkt_type)
      return;
    data.materials = rows;
    state.matecd = choose('matecd', rows.map(function (r) {
      return [r.codename, r.codename + ' ' + (r.materialname || '')];
    }), state.matecd);
    materialChanged();
  }

  function materialChanged() {
    resetFrom('material');
    data.materials = data.materials || [];
    if (state.matecd)
      send('PELT_GetPltFormLimit', [['matecd', state.matecd], ['tval', '']], 'list');
    render();
  }

  function onPlateLimits(answer, purpose) {
    if (purpose === 'list') {
      data.thicknesses = answer.status === '0' ? answer.rows.filter(function (r) {
        return r.matecd === state.matecd;
      }) : [];
      var values = [];
      data.thicknesses.forEach(function (r) { if (values.indexOf(r.tval) < 0) values.push(r.tval); });
      values.sort(function (x, y) { return num(x) - num(y); });
      state.t = choose('tval', values.map(function (v) { return [v, v + ' mm']; }), nearest(values, state.t));
      if (!values.length)
        show(answer.message);
      thicknessChanged();
    } else {
      var row = answer.rows[0];
      data.limits = answer.status === '0' && row && row.tval === state.t ? row : null;
      if (answer.status !== '0')
        show(answer.message);
      render();
    }
  }

  // The thickness itself when offered, else the next larger one.
  function nearest(values, wanted) {
    if (values.indexOf(wanted) >= 0 || !isNumber(wanted))
      return wanted;
    var larger = values.filter(function (v) { return num(v) >= num(wanted); });
    return larger.length ? larger[0] : values[values.length - 1];
  }

  function thicknessChanged() {
    resetFrom('thickness');
    if (!state.t) {
      render();
      return;
    }
    send('PELT_GetPltFormLimit', [['matecd', state.matecd], ['tval', state.t]], 'limits');
    send('PELT_T_AT_Height', [['t_val', state.t]]);
    if (data.pattern)
      send('PELT_TValCheck', [['sinacd', data.pattern.bkt_type + '-' + state.matecd + '-T' + state.t]]);
    requestHoleLimit();
    var row = data.mountRows[state.mount];
    if (row && row.screw && state.kotei) {
      send('PELT_GetTLimit', [['prm', state.kotei], ['size', row.screw]]);
      send('PELT_GetHoleDia', [['prm', state.kotei], ['size', row.screw]]);
    }
    render();
  }

  function requestHoleLimit() {
    var hole = targetHole();
    if (hole)
      send('PELT_GetDLimit', [['seido', seido()], ['dia', hole]]);
  }

  function seido() {
    return family() !== 'sensor' || data.mtype === 'S2' ? (state.sub === 'H' ? '1' : '0') : '0';
  }

  // The hole the target goes through or is fixed by.
  function targetHole() {
    if (data.mtype === 'S0' || data.mtype === 'S1')
      return data.defval ? data.defval.hole_dia : '';
    return data.detail ? data.detail.holedia || '' : '';
  }

  function render() {
    var body = $('targets').tBodies[0];
    body.textContent = '';
    (data.targets || []).forEach(function (r) {
      var tr = body.insertRow();
      tr.dataset.seq = r.seq;
      if (r.seq === state.seq)
        tr.className = 'chosen';
      [r.seq, r.makername, r.model, r.name].forEach(function (v) { tr.insertCell().textContent = v || ''; });
    });
    fillInfo('target-info', data.info || []);
    var p = data.pattern;
    $('pattern-name').textContent = p ? p.bkt_type + ' ' + p.name : '';
    var attach = data.attach ? Object.keys(data.attach).filter(function (k) {
      return k !== 'mount_type' && data.attach[k] === '1';
    }) : [];
    $('attach').textContent = attach.length ? '付加できる形状：' + attach.map(function (k) {
      return NAMES.attach[k] || k;
    }).join('、') : '';
    ['a', 'b', 'c'].forEach(function (d) {
      // What the user is typing stays until it is entered.
      if (document.activeElement !== $(d + 'val'))
        $(d + 'val').value = state[d];
      $(d + 'range').textContent = p ? '（' + p[d + '_min'] + '～' + p[d + '_max'] + '）' : '';
    });
    $('cval').disabled = !p || !(num(p.c_max) > 0);
    var info = [];
    if (data.limits)
      info.push(['最小B', data.limits.b_val], ['曲げR', data.limits.r_val], ['最小曲げ高さ', data.limits.h_val]);
    if (data.height)
      info.push(['曲げ高さ範囲', data.height.h_min + '～' + data.height.h_max]);
    if (data.tminHole)
      info.push(['穴径による最小板厚', data.tminHole]);
    if (data.tminFix)
      info.push(['固定穴による最小板厚', data.tminFix]);
    // The thickness check's "1": the type writes a whole thickness with
    // ".0". Only a notice: the thicknesses offered are the plate limits'.
    if (data.tcheck === '1' && p)
      info.push(['板厚の表記', '型式' + p.bkt_type + 'は整数の板厚も小数点付き（.0）で表記します']);
    (data.holes || []).forEach(function (h) {
      info.push(['固定穴 M' + h.size + '（' + (NAMES.kotei[h.prm] || h.prm) + '）',
                 'φ' + h.d_val + (h.d1_val ? ' / ザグリφ' + h.d1_val : '')]);
    });
    fillInfo('limits', info);
    var ul = $('checks');
    ul.textContent = '';
    checks().forEach(function (m) {
      var li = document.createElement('li');
      li.textContent = m;
      ul.appendChild(li);
    });
    var c = code();
    $('peltcode').textContent = c;
    $('to-orun').disabled = !c;
    $('save-over').disabled = !file.known;
    document.title = p ? 'ブラケット設計 ' + p.bkt_type : 'ブラケット設計';
    $('title').textContent = document.title;
  }

  // ---- files and other screens --------------------------------------------

  function save(mode) {
    var p = data.pattern || {};
    var fields = [
      ['cust_cd', file.custcd], ['savename', mode === '0' ? $('savename').value.trim() : file.savename],
      ['kind', state.kind], ['processno', '1'], ['mseq', state.seq],
      ['keijo_no', state.mount + (state.base ? '-' + state.base : '')], ['sinacd', ''], ['catalogcode', code()],
      ['usermemo', file.memo], ['mount_type', state.mount], ['base_type', state.base], ['main_type', state.main],
      ['kakou_type', state.kakou], ['seido_type', state.sub], ['face_type', state.face], ['matecd', state.matecd],
      ['kotei_type', state.kotei], ['direction', state.direction], ['men_type', state.men],
      ['cyl_direction', state.kind === '3' ? '0' : ''], ['bkt_type', p.bkt_type || ''], ['t_val', state.t],
      ['a_val', state.a], ['b_val', state.b], ['c_val', state.c], ['savedate', file.savedate],
      ['rod_def_dir', state.rod], ['rib_type', state.rib], ['mode', mode]
    ];
    // No answer comes: the program's save dialog takes it from here.
    send('PELT_SaveFile', fields);
    if (mode === '0' && $('savename').value.trim())
      file.savename = $('savename').value.trim();
    file.known = true;
    show('保存先を選んでください。');
    render();
  }

  function onOpened(answer) {
    var row = answer.rows[0] || {};
    if (answer.status !== '0' || !row.kind) {
      var why = { '-9': '', '-1': 'ファイルが見つかりません。', '-99': 'ファイルを読み込めませんでした。',
                  '0': 'ブラケット設計ファイルではありません。' };
      show(answer.message || (answer.status in why ? why[answer.status] : answer.message));
      return;
    }
    clearState();
    state.kind = MASTER[row.kind] ? row.kind : '1';
    state.seq = row.mseq; state.mount = row.mount_type; state.base = row.base_type;
    state.main = row.main_type; state.kakou = row.kakou_type; state.sub = row.seido_type;
    state.face = row.face_type; state.rib = row.rib_type; state.kotei = row.kotei_type;
    state.direction = row.direction || '0'; state.men = row.men_type; state.rod = row.rod_def_dir;
    state.matecd = row.matecd; state.t = row.t_val; state.a = row.a_val; state.b = row.b_val; state.c = row.c_val;
    file.savename = row.savename; file.custcd = row.cust_cd; file.memo = row.usermemo;
    file.savedate = row.savedate; file.known = true;
    $('savename').value = file.savename; $('custcd').value = file.custcd; $('memo').value = file.memo;
    restoring = true;
    setKind(state.kind, true);
    show(row.savename + ' を開きました。');
  }

  // The code goes to a new parts design screen with the state text; its
  // stack panel opens the parts page on the same target.
  function handOver() {
    var c = code();
    if (!c)
      return;
    var stack = 'panel=target&kind=' + state.kind + '&seq=' + encodeURIComponent(state.seq) + '&mount=' +
                encodeURIComponent(state.mount);
    try {
      send('PELT_CallORUN', [['catalogcd', c], ['inputparts', stateText()], ['stackpanel', stack]]);
    } catch (e) {
      show('設計内容が長すぎて引き渡せません。');
    }
  }

  // ---- answers ------------------------------------------------------------

  var HANDLERS = {
    pelt_getinitparam: function (a) {
      if (started)
        return;
      started = true;
      readState(a.fields.inputparts);
      restoring = !!state.seq;
      setKind(state.kind, true);
    },
    pelt_getsensor_mst: onMaster, pelt_getmoter_mst: onMaster, pelt_getcylinder_mst: onMaster,
    pelt_gettargetinfo: onTargetInfo,
    pelt_getneji_sensor_dtl: onDetail, pelt_getmaru_sensor_dtl: onDetail, pelt_gethako_sensor_dtl: onDetail,
    pelt_getmoter_dtl: onDetail,
    pelt_getcenter_cyl_dtl: function (a) { onCylinderDetail(a, false); },
    pelt_gettanmen_cyl_dtl: function (a) { onCylinderDetail(a, true); },
    pelt_getpattern_sensor: onMountRow, pelt_getpattern_moter: onMountRow, pelt_getpattern_center_cyl: onMountRow,
    pelt_getpattern_tanmen_cyl: onMountRow,
    pelt_mount_type_rotate: function (a) {
      var row = a.rows[0];
      if (!row || row.mount_type !== state.mount)
        return;
      var turns = ['0'];
      if (row.rot90 === '1') turns.push('1');
      if (row.rot180 === '1') turns.push('2');
      if (row.rot270 === '1') turns.push('3');
      state.direction = choose('direction', named('direction', turns), state.direction);
      render();
    },
    pelt_getmoter_attach: function (a) {
      var row = a.rows[0];
      if (!row || row.mount_type !== state.mount)
        return;
      data.attach = row;
      if (fillRibs())
        shapeChanged();
      render();
    },
    pelt_getcylinder_attach: function (a) {
      data.attach = a.status === '0' ? a.rows[0] || null : null;
      if (fillRibs()) {
        resetFrom('pattern');
        requestPattern();
      }
      render();
    },
    pelt_getdefval_sensor_neji: onDefaults, pelt_getdefval_sensor_maru: onDefaults,
    pelt_getsensor_neji_bkt: onPattern, pelt_getsensor_maru_bkt: onPattern, pelt_getsensor_hako_bkt: onPattern,
    pelt_getmoter_bkt: onPattern, pelt_getcenter_cyl_bkt: onPattern, pelt_gettanmen_cyl_bkt: onPattern,
    pelt_getmaterial_m: onMaterials,
    pelt_getpltformlimit: onPlateLimits,
    pelt_t_at_height: function (a) {
      var row = a.rows[0];
      data.height = row && row.t_val === state.t ? row : null;
      render();
    },
    pelt_tvalcheck: function (a) { data.tcheck = a.status; render(); },
    pelt_getdlimit: function (a) {
      data.tminHole = a.status === '0' && a.rows[0] ? a.rows[0].t_min : null;
      if (a.status !== '0')
        show(a.message);
      render();
    },
    pelt_gettlimit: function (a) {
      data.tminFix = a.status === '0' && a.rows[0] ? a.rows[0].t_min : null;
      render();
    },
    pelt_getholedia: function (a) {
      data.holes = a.status === '0' ? a.rows.filter(function (r) { return r.d_val; }) : [];
      render();
    },
    pelt_openfile: onOpened,
    pelt_callorun: function (a) { show(a.status === '0' ? '部品設計画面に引き渡しました。' : a.message); },
    pelt_callpelt: function (a) { show(a.status === '0' ? '別のブラケット設計画面を開きました。' : a.message); }
  };

  function onDefaults(answer) {
    var row = answer.rows[0];
    data.defval = row && row.main_type === state.main ? row : null;
    if (data.defval && data.pattern)
      applyDefaults();
    // The hole diameter comes with the defaults.
    if (data.defval && data.thicknesses.length && state.t)
      requestHoleLimit();
    render();
  }

  function onAnswer(answer) {
    var fname = answer.fname.toLowerCase();
    var handler = HANDLERS[fname];
    if (!handler)
      return;
    handler(answer, purposeOf(fname));
    // The restore ends with the limits of the restored shape: answers still
    // in flight from the design shown before come first and do not count.
    if (restoring && data.limits && data.pattern)
      restoring = false;
  }

  // ---- controls -----------------------------------------------------------

  function start() {
    clearState();
    data.targets = [];
    resetFrom('target');
    // A choice of the user's own ends the restore of a saved design: from
    // then on a new shape takes its default dimensions.
    ['change', 'click'].forEach(function (type) {
      document.addEventListener(type, function () { restoring = false; }, true);
    });
    $('kind').addEventListener('change', function () { setKind($('kind').value, false); });
    $('search').addEventListener('click', search);
    $('targets').addEventListener('click', function (e) {
      var tr = e.target.closest('tr');
      if (tr && tr.dataset.seq)
        chooseTarget(tr.dataset.seq);
    });
    $('mount').addEventListener('change', function () { state.mount = $('mount').value; mountChanged(); });
    $('men').addEventListener('change', function () {
      state.men = $('men').value;
      if (family() === 'tanmen')
        requestTanmen();
      else
        takeCylinderRow();
    });
    $('rod').addEventListener('change', function () { state.rod = $('rod').value; takeCylinderRow(); });
    ['base', 'main', 'kakou', 'sub', 'face', 'rib', 'kotei'].forEach(function (id) {
      $(id).addEventListener('change', function () {
        state[id] = $(id).value;
        if (id === 'kotei')
          thicknessChanged();
        else
          shapeChanged();
      });
    });
    $('direction').addEventListener('change', function () { state.direction = $('direction').value; render(); });
    $('matecd').addEventListener('change', function () { state.matecd = $('matecd').value; materialChanged(); });
    $('tval').addEventListener('change', function () { state.t = $('tval').value; thicknessChanged(); });
    ['a', 'b', 'c'].forEach(function (d) {
      $(d + 'val').addEventListener('change', function () {
        state[d] = $(d + 'val').value.replace(/[^0-9.]/g, '');
        render();
      });
    });
    ['savename', 'custcd'].forEach(function (id) {
      $(id).addEventListener('change', function () {
        file.custcd = $('custcd').value.trim();
        send('PELT_SetSaveName', [['savename', $('savename').value.trim()], ['cust_cd', file.custcd]]);
      });
    });
    $('memo').addEventListener('change', function () { file.memo = $('memo').value; });
    $('save-new').addEventListener('click', function () { save('0'); });
    $('save-over').addEventListener('click', function () { save('1'); });
    $('open').addEventListener('click', function () { send('PELT_OpenFile', [['kind', state.kind]]); });
    $('to-orun').addEventListener('click', handOver);
    $('new-pelt').addEventListener('click', function () { send('PELT_CallPELT', [['inputparts', stateText()]]); });
    render();
    send('PELT_GetInitParam');
  }

  return {
    start: start,
    onAnswer: onAnswer,
    state: function () { return state; },
    data: function () { return data; },
    code: code,
    stateText: stateText
  };
})();

// The program's answers; an empty answer (several functions send one) does
// not read and is left alone.
function PELT_SetResult(status, xml) {
  var answer = Flash.parse(xml);
  if (answer)
    Pelt.onAnswer(answer);
}

window.addEventListener('load', Pelt.start);
