// The bracket design page: for now it only asks for its start values and
// shows the program's answers. It sends whole messages, never pieces.
function PELT_SetResult(status, xml) {
  var answer = Flash.parse(xml);
  if (!answer)
    return;
  if (answer.fname === 'PELT_GetInitParam' && answer.fields.inputparts)
    document.getElementById('inputparts').textContent = answer.fields.inputparts;
  document.getElementById('status').textContent = answer.message;
}

window.addEventListener('load', function () {
  Flash.request('PELT_GetInitParam', [], false);
});
