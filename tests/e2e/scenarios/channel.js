// Shared by the scenarios: one call through the launcher's channel. The window answers with the reply
// envelope's JSON text; anything else is handed back as {notText: reply} so that checks fail visibly.
async function call(message) {
  const reply = await window.webkit.messageHandlers.velka.postMessage(message);
  if (typeof reply !== 'string') return { notText: reply };
  return JSON.parse(reply);
}
