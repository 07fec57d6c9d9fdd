// The bracket page's form: the names of the choices, the select and table
// helpers, and the rules a design must keep before it gets its code. The
// rules read the page's state (the user's choices) and data (what the
// program answered).
var PeltForm = (function () {
  'use strict';
  var NAMES = {
    main: { H: '水平', V: '垂直', F: '平板', T: 'T形', L: 'L形' },
    kakou: { S: '標準', K: '長穴' },
    sub: { S: '標準穴', L: '逃げ穴', N: '普通', H: '高精度' },
    face: { '': '指定なし', F: '前面', R: '背面' },
    rib: { '#': 'なし', R: 'あり' },
    kotei: { N: 'キリ穴', Z: 'ザグリ穴', M: 'タップ' },
    direction: { '0': '0°', '1': '90°', '2': '180°', '3': '270°' },
    men: { '0': 'ロッド側', '1': 'ヘッド側' },
    rod: { '': '指定なし', '0': '標準', '1': '反転' },
    attach: { rib: 'リブ', pilot: 'インロー穴', slot: '長穴', foot: '脚', tap: 'タップ' }
  };
  // The target's items as the page shows them; others show their own name.
  var LABELS = {
    seq: 'SEQ', makercd: 'メーカーコード', makername: 'メーカー', model: '型式', name: '名称', series: 'シリーズ',
    category: '分類', shape: '形状', size: 'サイズ', mtype: '取付タイプ', thread: 'ねじ', dia: '直径',
    length: '長さ', type: '形式', power: '出力(W)', voltage: '電圧', brakeflag: 'ブレーキ', framecode: '枠番',
    flange: 'フランジ', bore: '内径', stroke: 'ストローク', rodend: 'ロッド先端', option: 'オプション',
    rod: 'ロッド径', bktmount: '取付（方向0）', mount0: '方向0', mount1: '方向1', mount2: '方向2',
    boxwidth: '幅', boxheight: '高さ', boxdepth: '奥行', pitchx: '穴ピッチX', pitchy: '穴ピッチY',
    holedia: '穴径', holecount: '穴数', flangewidth: 'フランジ幅', flangelength: 'フランジ長さ',
    pilotdia: 'インロー径', shaftdia: '軸径', holepitch: '穴ピッチ', width: '幅', height: '高さ'
  };

  function $(id) { return document.getElementById(id); }
  function list(text) { return text ? String(text).split('/').filter(function (v) { return v !== ''; }) : []; }
  function isNumber(text) { return /^\d+(\.\d+)?$/.test(String(text)); }
  function num(text) { return isNumber(text) ? parseFloat(text) : NaN; }

  // Fills a select with [value, text] pairs and chooses wanted when it is
  // offered, else the first; answers the value chosen.
  function choose(id, options, wanted) {
    var select = $(id);
    select.textContent = '';
    options.forEach(function (o) {
      var option = document.createElement('option');
      option.value = o[0];
      option.textContent = o[1];
      select.appendChild(option);
    });
    var values = options.map(function (o) { return o[0]; });
    var value = values.indexOf(wanted) >= 0 ? wanted : (values.length ? values[0] : '');
    select.value = value;
    return value;
  }

  function named(kind, values) {
    return values.map(function (v) { return [v, (NAMES[kind][v] || v) + (NAMES[kind][v] ? '（' + v + '）' : '')]; });
  }

  // The distinct values of a field as choices after "all"; label, when
  // given, names the field that shows each value.
  function distinct(rows, field, all, label) {
    var seen = [], shown = {};
    rows.forEach(function (r) {
      if (r[field] && seen.indexOf(r[field]) < 0) {
        seen.push(r[field]);
        shown[r[field]] = label && r[label] ? r[label] : r[field];
      }
    });
    return [['', all]].concat(seen.map(function (v) { return [v, shown[v]]; }));
  }

  function fillInfo(id, rows) {
    var body = $(id).tBodies[0];
    body.textContent = '';
    rows.forEach(function (pair) {
      var tr = body.insertRow();
      tr.insertCell().textContent = pair[0];
      tr.insertCell().textContent = pair[1];
    });
  }

  function range(p, name) {
    return { min: num(p[name + '_min']), max: num(p[name + '_max']) };
  }

  function checks(state, data) {
    var out = [];
    if (!data.target) {
      out.push('設計対象を選んでください。');
      return out;
    }
    if (!data.pattern) {
      out.push('取付形式の組み合わせに合う形状がありません。');
      return out;
    }
    if (!state.matecd)
      out.push('材質を選んでください。');
    var t = num(state.t);
    if (isNaN(t))
      out.push('板厚Tを選んでください。');
    if (data.tminHole && t < num(data.tminHole))
      out.push('穴径に対して板厚が不足しています（T' + data.tminHole + '以上）。');
    if (data.tminFix && t < num(data.tminFix))
      out.push('固定穴に対して板厚が不足しています（T' + data.tminFix + '以上）。');
    var p = data.pattern;
    [['a', 'A'], ['b', 'B'], ['c', 'C']].forEach(function (d) {
      var v = num(state[d[0]]), r = range(p, d[0]);
      if (isNaN(v))
        out.push(d[1] + 'は数値で入力してください。');
      else if (v < r.min || v > r.max)
        out.push(d[1] + 'は' + r.min + '～' + r.max + 'の範囲で入力してください。');
    });
    if (data.limits && num(state.b) < num(data.limits.b_val))
      out.push('この板厚ではBは' + data.limits.b_val + '以上が必要です。');
    if (num(p.c_max) > 0) {
      var c = num(state.c);
      if (data.limits && c < num(data.limits.h_val))
        out.push('この板厚では曲げ高さCは' + data.limits.h_val + '以上が必要です。');
      if (data.height && (c < num(data.height.h_min) || c > num(data.height.h_max)))
        out.push('この板厚では曲げ高さCは' + data.height.h_min + '～' + data.height.h_max + 'です。');
    }
    return out;
  }

  function code(state, data) {
    if (checks(state, data).length)
      return '';
    return 'PELT-' + data.pattern.bkt_type + '-' + state.matecd + '-T' + state.t + '-A' + state.a + '-B' + state.b +
           '-C' + state.c + '-[' + state.kind + ',' + state.seq + ']';
  }

  return {
    NAMES: NAMES,
    LABELS: LABELS,
    list: list,
    isNumber: isNumber,
    num: num,
    choose: choose,
    named: named,
    distinct: distinct,
    fillInfo: fillInfo,
    checks: checks,
    code: code
  };
})();
