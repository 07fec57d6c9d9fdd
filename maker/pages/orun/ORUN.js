// The parts design page. Its design state lies in three texts the part file
// keeps (inputparts, stackpanel, position); they stay ASCII and within 512,
// 512 and 2000 bytes, since the program cannot shorten them without breaking
// them.
var Orun = (function () {
  'use strict';
  var LIMITS = { inputparts: 512, stackpanel: 512, position: 2000 };
  var state = { sinacd: '', catalogcd: '', navicode: '', items: [], checkstatus: '0', weight: 0, panel: 'items' };

  function $(id) { return document.getElementById(id); }

  // "SFA-S45C-D20-L150": the type, then named values (a letter part and a
  // number part) or plain items such as the material.
  function splitCode(code) {
    var parts = String(code || '').toUpperCase().split('-');
    var items = [];
    for (var i = 1; i < parts.length; i++) {
      var m = /^([A-Z]+)(\d+(?:\.\d+)?)$/.exec(parts[i]);
      items.push(m ? { name: m[1], value: m[2] } : { name: '', value: parts[i] });
    }
    return { type: parts[0] || '', items: items };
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

  function stateTexts() {
    var texts = {
      inputparts: encodeItems(),
      stackpanel: 'panel=' + state.panel,
      position: 'scroll=' + Math.round(window.scrollX) + ',' + Math.round(window.scrollY)
    };
    for (var k in LIMITS)
      if (texts[k].length > LIMITS[k])
        throw new Error(k + ' is longer than ' + LIMITS[k] + ' bytes');
    return texts;
  }

  function show(message) { $('status').textContent = message || ''; }

  function render() {
    state.sinacd = joinCode();
    $('sinacd').textContent = state.sinacd;
    document.title = state.navicode ? '部品設計 ' + state.navicode : '部品設計';
    $('title').textContent = document.title;
    var body = $('items').tBodies[0];
    body.textContent = '';
    state.items.forEach(function (it, i) {
      var tr = body.insertRow();
      tr.insertCell().textContent = it.name || '材質';
      var input = document.createElement('input');
      input.value = it.value;
      input.maxLength = 12;
      input.dataset.index = String(i);
      input.addEventListener('change', function () {
        state.items[i].value = input.value.replace(/[^0-9A-Za-z.]/g, '').toUpperCase();
        state.checkstatus = '0';
        render();
      });
      tr.insertCell().appendChild(input);
    });
    $('hint').hidden = state.items.length > 0;
  }

  // Takes a code and, when given, the design state it was saved with.
  function load(sinacd, catalogcd, inputparts) {
    var code = sinacd || catalogcd || '';
    var split = splitCode(code);
    state.navicode = split.type;
    state.items = decodeItems(inputparts) || split.items;
    state.catalogcd = catalogcd || code;
    render();
  }

  function onAnswer(answer) {
    switch (answer.fname) {
    case 'ORUN_GetInitParam':
      load(answer.fields.sinacd, answer.fields.catalogcd, answer.fields.inputparts);
      break;
    case 'ORUN_ValidCheck':
      state.checkstatus = answer.status === '0' ? '1' : '2';
      show(answer.status === '0' ? 'コードは正しく入力されています。' : answer.message);
      break;
    case 'ORUN_CalcWeight':
      state.weight = answer.status === '0' ? parseInt(answer.fields.weight, 10) || 0 : 0;
      show(answer.status === '0' ? '重量 ' + state.weight + ' g' : answer.message);
      break;
    default:
      show(answer.message);
    }
  }

  function start() {
    $('check').addEventListener('click', function () {
      Flash.request('ORUN_ValidCheck', [['sinacd', state.sinacd]], true);
    });
    $('weigh').addEventListener('click', function () {
      Flash.request('ORUN_CalcWeight', [['sinacd', state.sinacd]], true);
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
    Orun.load(sinacd, catalogcd, inputparts);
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
    ['mode', '0'], ['navicode', s.navicode], ['sinacd', s.sinacd], ['catalogcd', s.sinacd],
    ['partsname', document.getElementById('partsname').value || document.title], ['page', ''],
    ['checkstatus', s.checkstatus], ['inputparts', texts.inputparts], ['stackpanel', texts.stackpanel],
    ['position', texts.position], ['weight', String(s.weight)]
  ], true);
}

window.addEventListener('load', Orun.start);
