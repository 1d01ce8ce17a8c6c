// Shared by the scenarios: what the window has seen the page ask for (windows, navigations, context
// menus), as the probe counts it.
const state = () => window.webkit.messageHandlers.velkaProbe.postMessage({ op: 'state' });

// Waits, one probe round trip at a time, until the window has seen one more request of the given kind.
async function nextRequest(key, before) {
  for (let i = 0; i < 500; i++) {
    const now = await state();
    if (now[key] > before) return now;
  }
  return state();
}
