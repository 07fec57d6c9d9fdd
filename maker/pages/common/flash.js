// The design pages' road to the program. A message goes out as a navigation
// to "$FLASH:" + the percent-encoded XML; the program cancels the navigation
// and answers by calling the page's answer function. Navigations leave one
// per script task and spaced out, since the browser merges navigations of one
// task and throttles bursts. Nothing here ever waits for an answer.
var Flash = (function () {
  'use strict';
  var queue = [];
  var pumping = false;
  var SPACING_MS = 60;
  var PIECE = 1800;

  function pump() {
    if (queue.length === 0) {
      pumping = false;
      return;
    }
    location.href = queue.shift();
    setTimeout(pump, SPACING_MS);
  }

  function enqueue(address) {
    queue.push(address);
    if (!pumping) {
      pumping = true;
      setTimeout(pump, 0);
    }
  }

  // XML text of a value: the five entities, line breaks as references, other
  // control characters dropped (no XML parser takes them).
  function escape(value) {
    return String(value === undefined || value === null ? '' : value)
      .replace(/[\u0000-\u0008\u000B\u000C\u000E-\u001F]/g, '')
      .replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;').replace(/'/g, '&apos;')
      .replace(/\r/g, '&#xD;').replace(/\n/g, '&#xA;');
  }

  function element(name, value) {
    return '<' + name + '>' + escape(value) + '</' + name + '>';
  }

  function build(root, fname, fields) {
    var xml = '<?xml version="1.0" encoding="utf-8"?><' + root + '>' + element('fname', fname);
    for (var i = 0; i < fields.length; i++)
      xml += element(fields[i][0], fields[i][1]);
    return xml + '</' + root + '>';
  }

  // The payload in pieces of at most PIECE characters, each cut between two
  // escapes: a piece ending inside "%XX" would reach the program with its
  // "%" turned into "%25" by the browser, and the joined text would not read.
  function cut(payload) {
    var out = [];
    for (var start = 0; start < payload.length;) {
      var end = Math.min(start + PIECE, payload.length);
      if (end < payload.length) {
        if (payload.charAt(end - 1) === '%')
          end -= 1;
        else if (payload.charAt(end - 2) === '%')
          end -= 2;
      }
      out.push(payload.substring(start, end));
      start = end;
    }
    return out;
  }

  // pieces: the page may split long messages ("$FLASH,i,n:piece").
  function send(xml, pieces) {
    var payload = encodeURIComponent(xml);
    if (!pieces || payload.length <= PIECE) {
      enqueue('$FLASH:' + payload);
      return;
    }
    var parts = cut(payload);
    for (var i = 1; i <= parts.length; i++)
      enqueue('$FLASH,' + i + ',' + parts.length + ':' + parts[i - 1]);
  }

  // The answer as {fname, status, message, fields: {name: text}, rows: [...]},
  // or null when it does not read.
  function parse(xml) {
    var doc = new DOMParser().parseFromString(String(xml), 'application/xml');
    var root = doc.documentElement;
    if (!root || root.nodeName !== 'response' || doc.getElementsByTagName('parsererror').length)
      return null;
    var out = { fields: {}, rows: [] };
    for (var c = root.firstElementChild; c; c = c.nextElementSibling) {
      if (c.nodeName === 'data') {
        for (var r = c.firstElementChild; r; r = r.nextElementSibling) {
          var row = {};
          for (var v = r.firstElementChild; v; v = v.nextElementSibling)
            row[v.nodeName] = v.textContent;
          out.rows.push(row);
        }
      } else if (!(c.nodeName in out.fields)) {
        out.fields[c.nodeName] = c.textContent;
      }
    }
    out.fname = out.fields.fname || '';
    out.status = out.fields.status || '';
    out.message = out.fields.message || '';
    return out;
  }

  return {
    request: function (fname, fields, pieces) { send(build('request', fname, fields || []), pieces); },
    respond: function (fname, fields, pieces) { send(build('response', fname, fields || []), pieces); },
    parse: parse,
    pending: function () { return queue.length; }
  };
})();
