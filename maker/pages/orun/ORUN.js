// The parts design page. Its design state lies in three texts the part file
// keeps (inputparts, stackpanel, position); they stay ASCII and within 512,
// 512 and 2000 bytes, since the program cannot shorten them without breaking
// them.
var Orun = (function () {
  'use strict';
  var LIMITS = { inputparts: 512, stackpanel: 512, position: 2000 };
  var PATTERNS = { '1': 'orun_getpattern_sensor', '2': 'orun_getpattern_moter', '3': 'orun_getpattern_center_cyl',
                   '4': 'orun_getpattern_tanmen_cyl', '5': 'orun_getpattern_tanmen_cyl' };
  // weight: the last weight answered, for the code weighed; weighing: the
  // weight requests not yet answered, in their order.
  var state = { sinacd: '', catalogcd: '', navicode: '', items: [], checkstatus: '0', weight: 0, weighed: '',
                weighing: [], panel: 'items', shownFor: '',
                materials: [], page: '', kind: '1', seq: '', mount: '', design: '', peltcode: '', peltinput: '',
                lastconv: '', tvalcheck: false };
  // The bracket page's state keys of the bracket code's material and sizes.
  var PELT_KEYS = { T: 't', A: 'a', B: 'bb', C: 'c' };

  function $(id) { return document.getElementById(id); }

  // "SFA-S45C-D20-L150": the type, the material, then named values (a
  // letter part and a number part) or plain items. A material such as
  // "SS400" reads like a value, so the first item is always plain.
  function splitCode(code) {
    var parts = String(code || '').toUpperCase().split('-');
    var items = [];
    for (var i = 1; i < parts.length; i++) {
      var m = i > 1 && /^([A-Z]+)(\d+(?:\.\d+)?)$/.exec(parts[i]);
      items.push(m ? { name: m[1], value: m[2] } : { name: '', value: parts[i] });
    }
    return { type: parts[0] || '', items: items };
  }

  // The families of the sample catalogue with the items of their sample
  // codes, and the types whose items differ from their family's (a slotted
  // plate also has its slot's width and length). A code with fewer items (a
  // navi code such as "BRG-B6204", a converted plate without its slot)
  // takes the sample's items for those it lacks: an item stands for the
  // sample item of its letters ("B6204" the "B" item), any other for the
  // material. The code's own items keep their order; the sample's follow.
  var FAMILIES = { SF: 'S45C-D20-L150', PL: 'SS400-W50-L100-T9', BK: 'S50C-W40-L60-H30', GR: 'S45C-M1-Z30-T10',
                   BR: 'SUJ2-B6204', PLB: 'SS400-W50-L100-T9-S5-E20' };

  function letters(item) {
    var m = /^([A-Z]+)\d/.exec(item);
    return m ? m[1] : '';
  }

  function complete(code) {
    var parts = String(code || '').toUpperCase().split('-');
    var family = FAMILIES[parts[0]] || FAMILIES[parts[0].slice(0, 2)];
    if (!family)
      return code;
    var sample = family.split('-');
    var items = parts.slice(1);
    if (!items.length || items.length >= sample.length)
      return code;
    var material = null, named = [], used = {};
    items.forEach(function (item) {
      var at = -1;
      for (var i = 1; i < sample.length && at < 0; i++)
        if (!used[i] && letters(sample[i]) && letters(sample[i]) === letters(item))
          at = i;
      if (at >= 0) {
        named.push(item);
        used[at] = true;
      } else if (material === null) {
        material = item;
      }
    });
    for (var i = 1; i < sample.length; i++)
      if (!used[i])
        named.push(sample[i]);
    return [parts[0], material === null ? sample[0] : material].concat(named).join('-');
  }

  function joinCode() {
    var code = state.navicode;
    state.items.forEach(function (it) { code += '-' + it.name + it.value; });
    return code;
  }

  function encodeItems() {
    return state.items.map(function (it) {
      return encodeURIComponent(it.name) + '=' + encodeURIComponent(it.value);
    }).join('&');
  }

  function decodeItems(text) {
    if (!text)
      return null;
    return String(text).split('&').map(function (pair) {
      var eq = pair.indexOf('=');
      return { name: decodeURIComponent(pair.slice(0, eq)), value: decodeURIComponent(pair.slice(eq + 1)) };
    });
  }

  // The target panel's choice goes with the panel name; each value is a code
  // of at most 20 characters, so the text stays far below its limit.
  function stackText() {
    var text = 'panel=' + state.panel;
    if (state.seq)
      text += '&kind=' + state.kind + '&seq=' + encodeURIComponent(state.seq);
    if (state.mount)
      text += '&mount=' + encodeURIComponent(state.mount);
    return text;
  }

  function readStack(text) {
    String(text || '').split('&').forEach(function (pair) {
      var eq = pair.indexOf('=');
      var name = pair.slice(0, eq), value = decodeURIComponent(pair.slice(eq + 1));
      if (name === 'panel') state.panel = value;
      if (name === 'kind') state.kind = value;
      if (name === 'seq') state.seq = value;
      if (name === 'mount') state.mount = value;
    });
    $('kind').value = state.kind;
    $('seq').value = state.seq;
    $('mount').value = state.mount;
  }

  function stateTexts() {
    var texts = {
      inputparts: state.peltcode ? state.peltinput : encodeItems(),
      stackpanel: stackText(),
      position: 'scroll=' + Math.round(window.scrollX) + ',' + Math.round(window.scrollY)
    };
    for (var k in LIMITS)
      if (texts[k].length > LIMITS[k])
        throw new Error(k + ' is longer than ' + LIMITS[k] + ' bytes');
    return texts;
  }

  function show(message) { $('status').textContent = message || ''; }

  // shown: the answer goes to the status line (the user's 重量計算).
  function weigh(shown) {
    state.weighing.push({ code: state.sinacd, shown: shown });
    Flash.request('ORUN_CalcWeight', [['sinacd', state.sinacd]], true);
  }

  // Before a check or a drawing, which a save needs after every change: the
  // part data the save asks for carries the weight of its code, and the
  // program answers no request of the page while it waits for that data.
  // The page's requests are answered in their order, so this one is
  // answered before the check is.
  function weighFirst() {
    var asked = state.weighing.some(function (w) { return w.code === state.sinacd; });
    if (state.sinacd && state.weighed !== state.sinacd && !asked)
      weigh(false);
  }

  function onWeight(answer) {
    var ask = state.weighing.shift() || { code: state.sinacd, shown: true };
    var weight = answer.status === '0' ? parseInt(answer.fields.weight, 10) || 0 : 0;
    if (ask.code === state.sinacd) {
      state.weight = weight;
      state.weighed = ask.code;
    }
    if (ask.shown)
      show(answer.status === '0' ? '重量 ' + weight + ' g' : answer.message);
  }

  function changed() {
    state.checkstatus = '0';
    render();
    // A bracket's code follows its changed standard code.
    if (state.peltcode)
      convert('ORUN_ConvStdToPelt', [['catalogcd', state.sinacd], ['peltcode', state.peltcode]]);
  }

  // Both conversions answer their failures as ORUN_ConvPeltToStd: the last
  // request tells which one failed.
  function convert(fname, fields) {
    state.lastconv = fname;
    Flash.request(fname, fields, true);
  }

  // The order code of a converted bracket: without "PELT-", its marks and
  // its product, group and brace parts.
  function orderCode(code) {
    var c = String(code || '').replace(/^PELT-/, '').replace(/-[@$]/g, '-');
    c = c.replace(/-\[[^\]]*\]/, '').replace(/-\([^)]*\)/g, '').replace(/-\{[^}]*\}/, '');
    return c;
  }

  // The bracket page's state with the material and sizes of the bracket
  // code, so that the bracket page reopens on the design as it stands.
  function peltInput(text, code) {
    var parts = String(code || '').replace(/-\[.*$/, '').split('-');
    var values = {};
    if (parts[2])
      values.mc = parts[2];
    parts.slice(3).forEach(function (item) {
      var m = /^([A-Z]+)(\d+(?:\.\d+)?)$/.exec(item);
      if (m && PELT_KEYS[m[1]])
        values[PELT_KEYS[m[1]]] = m[2];
    });
    var pairs = String(text || '').split('&').filter(function (pair) { return pair; }).map(function (pair) {
      var key = pair.slice(0, pair.indexOf('='));
      if (key in values) {
        pair = key + '=' + encodeURIComponent(values[key]);
        delete values[key];
      }
      return pair;
    });
    for (var k in values)
      pairs.push(k + '=' + encodeURIComponent(values[k]));
    return pairs.join('&');
  }

  function materialCell(it, i) {
    if (!state.materials.length) {
      return null;
    }
    var select = document.createElement('select');
    var known = false;
    state.materials.forEach(function (m) {
      var option = document.createElement('option');
      option.value = m.codename;
      option.textContent = m.codename + ' ' + (m.materialname || '') + (m.stock ? '（' + m.stock + '）' : '');
      if (m.codename === it.value) { option.selected = true; known = true; }
      select.appendChild(option);
    });
    if (!known) {
      var option = document.createElement('option');
      option.value = it.value;
      option.textContent = it.value;
      option.selected = true;
      select.insertBefore(option, select.firstChild);
    }
    select.addEventListener('change', function () {
      state.items[i].value = select.value;
      changed();
    });
    return select;
  }

  function render() {
    state.sinacd = joinCode();
    $('sinacd').textContent = state.sinacd;
    var design = state.peltcode || state.design;
    $('design-line').hidden = !design;
    $('designcd').textContent = design;
    document.title = state.navicode ? '部品設計 ' + state.navicode : '部品設計';
    $('title').textContent = document.title;
    var body = $('items').tBodies[0];
    body.textContent = '';
    state.items.forEach(function (it, i) {
      var tr = body.insertRow();
      tr.insertCell().textContent = it.name || '材質';
      var control = it.name ? null : materialCell(it, i);
      if (!control) {
        control = document.createElement('input');
        control.value = it.value;
        control.maxLength = 12;
        control.dataset.index = String(i);
        control.addEventListener('change', function () {
          state.items[i].value = control.value.replace(/[^0-9A-Za-z.]/g, '').toUpperCase();
          changed();
        });
      }
      tr.insertCell().appendChild(control);
    });
    $('hint').hidden = state.items.length > 0;
  }

  function fillTable(table, rows) {
    var body = $(table).tBodies[0];
    body.textContent = '';
    rows.forEach(function (row) {
      for (var name in row) {
        var tr = body.insertRow();
        tr.insertCell().textContent = name;
        tr.insertCell().textContent = row[name];
      }
    });
  }

  function showHoles(rows) {
    var body = $('holes').tBodies[0];
    body.textContent = '';
    rows.forEach(function (row) {
      if (!row.format)
        return;
      var tr = body.insertRow();
      tr.insertCell().textContent = row.format.replace(/%s/g, '□');
      tr.insertCell().textContent = row.values;
    });
    $('panel-holes').hidden = body.rows.length === 0;
  }

  function showDocs(rows) {
    var list = $('docs');
    list.textContent = '';
    rows.forEach(function (row) {
      if (!row.title)
        return;
      var li = document.createElement('li');
      li.textContent = row.title + '：' + row.path;
      list.appendChild(li);
    });
    $('panel-docs').hidden = list.children.length === 0;
  }

  // Shows a code with its items (when given, else the code's own).
  function setCode(code, items) {
    var split = splitCode(code);
    var typeChanged = split.type !== state.navicode;
    state.navicode = split.type;
    state.items = items || split.items;
    render();
    if (typeChanged && state.navicode) {
      state.materials = [];
      Flash.request('ORUN_GetTypeInfo', [['navicd', state.sinacd]], true);
    }
  }

  // "NAVI-" + code + "-{" + text + "}": the code to configure; the text (the
  // navi code's own items) joins it unless the code holds it already.
  function naviCode(design) {
    var m = /^NAVI-(.*)-\{([^}]*)\}$/.exec(design);
    if (!m)
      return '';
    var code = m[1], text = m[2];
    if (text && code.split('-').indexOf(text) < 0)
      code += '-' + text;
    return code;
  }

  // Takes a code and, when given, the design state it was saved with. A
  // design code ("NAVI-", "PELT-") stays the part's catalogue code.
  function load(sinacd, catalogcd, inputparts, stackpanel) {
    var design = String(catalogcd || '');
    if (stackpanel)
      readStack(stackpanel);
    if (/^PELT-/.test(design)) {
      // A bracket: its standard order code comes from the program; the
      // state is the bracket page's, handed back when the user returns there.
      state.peltcode = design;
      state.peltinput = inputparts || '';
      state.design = '';
      state.catalogcd = design;
      $('to-pelt').hidden = false;
      if (sinacd)
        setCode(sinacd);
      convert('ORUN_ConvPeltToStd', [['peltcode', design]]);
      return;
    }
    state.peltcode = '';
    state.peltinput = '';
    $('to-pelt').hidden = true;
    state.design = /^NAVI-/.test(design) && naviCode(design) ? design : '';
    var code = complete(sinacd || (state.design ? naviCode(design) : design) || '');
    state.catalogcd = catalogcd || code;
    setCode(code, decodeItems(inputparts));
  }

  function onConverted(answer) {
    var back = state.lastconv === 'ORUN_ConvStdToPelt';
    if (answer.status === '0' || answer.status === '2') {
      if (!back) {
        setCode(orderCode(answer.fields.peltcode));
        state.checkstatus = '0';
        show('');
      }
      return;
    }
    if (answer.status === '1')
      show('このブラケットには対応する標準部品がありません。');
    else
      show((back ? 'ブラケットコードに変換できません：' : '標準部品コードに変換できません：') + answer.message);
  }

  function onBracketCode(answer) {
    if (answer.status !== '0' || !answer.fields.peltcode)
      return;
    state.peltcode = answer.fields.peltcode;
    state.catalogcd = state.peltcode;
    state.peltinput = peltInput(state.peltinput, state.peltcode);
    render();
  }

  // The code check's last step: the code is as the catalogue writes it.
  function checked() {
    state.checkstatus = '1';
    show('コードは正しく入力されています。');
  }

  function onValidity(answer) {
    var s = answer.status;
    var thickness = state.tvalcheck;
    state.tvalcheck = false;
    if (s === '0') {
      state.tvalcheck = true;
      Flash.request('ORUN_TValCheck', [['sinacd', state.sinacd]], true);
      return;
    }
    if (s === '1' && thickness && !answer.fields.sinacd) {
      // The thickness check's "1" says that the type writes a whole
      // thickness with ".0" (T9.0): a fact of the type, not of this code.
      checked();
      return;
    }
    if (s === '1' && answer.fields.sinacd) {
      // The type was renamed: the code goes on under the new type.
      show(answer.message);
      load('', answer.fields.sinacd);
      return;
    }
    state.checkstatus = '2';
    show(s === '2' ? 'このコードは設計コード ' + answer.message + ' で入力してください。' : answer.message);
  }

  function onAnswer(answer) {
    switch (answer.fname) {
    case 'ORUN_GetInitParam':
      load(answer.fields.sinacd, answer.fields.catalogcd, answer.fields.inputparts, answer.fields.stackpanel);
      break;
    case 'ORUN_ValidCheck':
      onValidity(answer);
      break;
    case 'ORUN_ConvPeltToStd':
      onConverted(answer);
      break;
    case 'ORUN_ConvStdToPelt':
      onBracketCode(answer);
      break;
    case 'ORUN_CallPELT':
      break;
    case 'ORUN_TValCheck':
      state.tvalcheck = false;
      checked();
      break;
    case 'ORUN_GetTypeInfo':
      state.page = answer.fields.page || '';
      $('sinaname').textContent = answer.fields.sinaname || '';
      showDocs(answer.rows);
      Flash.request('orun_getmaterial_m', [['partsid', state.navicode], ['codename', '']], true);
      break;
    case 'orun_getmaterial_m':
      state.materials = answer.status === '0' ? answer.rows.filter(function (r) { return r.codename; }) : [];
      render();
      Flash.request('ORUN_GetHoleInfo', [['sinacd', state.sinacd]], true);
      break;
    case 'ORUN_GetHoleInfo':
      // The last answer about a new type: its page, materials and holes.
      state.shownFor = state.navicode;
      if (answer.status === '0')
        showHoles(answer.rows);
      else
        show(answer.message);
      break;
    case 'orun_gettargetinfo':
    case 'orun_getpattern_moter':
    case 'orun_getpattern_center_cyl':
    case 'orun_getpattern_tanmen_cyl':
    case 'orun_getpattern_sensor':
      fillTable('target', answer.rows);
      show(answer.status === '0' && answer.rows.length && Object.keys(answer.rows[0]).length ? '' :
           answer.message || '該当するデータがありません。');
      break;
    case 'ORUN_CalcWeight':
      onWeight(answer);
      break;
    case 'ORUN_MakeDrawing':
    case 'ORUN_CheckCode':
      state.checkstatus = answer.status === '0' ? '1' : '2';
      show(answer.status === '0' ? '規格チェックしました。エラーはありません。' : answer.message);
      break;
    default:
      show(answer.message);
    }
  }

  function start() {
    $('check').addEventListener('click', function () {
      state.tvalcheck = false;
      weighFirst();
      Flash.request('ORUN_ValidCheck', [['sinacd', state.sinacd]], true);
    });
    $('weigh').addEventListener('click', function () {
      weigh(true);
    });
    $('to-pelt').addEventListener('click', function () {
      if (state.peltcode)
        Flash.request('ORUN_CallPELT', [['inputparts', state.peltinput]], true);
    });
    $('draw').addEventListener('click', function () {
      weighFirst();
      Flash.request('ORUN_MakeDrawing', [['sinacd', state.sinacd]], true);
    });
    $('target-get').addEventListener('click', function () {
      state.kind = $('kind').value;
      state.seq = $('seq').value.trim().slice(0, 20);
      state.panel = 'target';
      Flash.request('orun_gettargetinfo', [['kind', state.kind], ['seq', state.seq], ['rod_def_dir', $('rod').value]],
                    true);
    });
    $('pattern-get').addEventListener('click', function () {
      state.kind = $('kind').value;
      state.mount = $('mount').value.trim().slice(0, 10);
      state.panel = 'target';
      Flash.request(PATTERNS[state.kind], [['mount_type', state.mount]], true);
    });
    render();
    Flash.request('ORUN_GetInitParam', [], true);
  }

  return {
    start: start,
    onAnswer: onAnswer,
    load: load,
    state: state,
    stateTexts: stateTexts
  };
})();

// The program's answers to the page's requests.
function ORUN_SetResult(status, xml) {
  var answer = Flash.parse(xml);
  if (answer)
    Orun.onAnswer(answer);
}

// The program hands the page a code and the state it was saved with; the
// page accepts with status 0 and a message element, and refuses without one.
function ORUN_CodeInput(sinacd, catalogcd, mode, inputparts, stackpanel, position) {
  try {
    Orun.load(sinacd, catalogcd, inputparts, stackpanel);
    Flash.respond('ORUN_CodeInput', [['status', '0'], ['message', '']], true);
  } catch (e) {
    Flash.respond('ORUN_CodeInput', [['status', '-1']], true);
  }
}

// The program asks for the part as the page describes it.
function ORUN_GetPartsInfo(typeid) {
  var s = Orun.state;
  var texts = Orun.stateTexts();
  Flash.respond('ORUN_GetPartsInfo', [
    ['mode', '0'], ['navicode', s.navicode], ['sinacd', s.sinacd], ['catalogcd', s.peltcode || s.design || s.sinacd],
    ['partsname', document.getElementById('partsname').value || document.getElementById('sinaname').textContent],
    ['page', s.page],
    ['checkstatus', s.checkstatus], ['inputparts', texts.inputparts], ['stackpanel', texts.stackpanel],
    ['position', texts.position], ['weight', String(s.weighed === s.sinacd ? s.weight : 0)]
  ], true);
}

window.addEventListener('load', Orun.start);
