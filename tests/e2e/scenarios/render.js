// Shared by the scenarios: resolves once the interface has rendered into #root and painted, then tells the
// probe (which records the moment for the start-up benchmark).
async function waitForFirstRender(probe) {
  const root = document.getElementById('root');
  if (!root) return false;
  if (root.childElementCount === 0) {
    await new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        if (root.childElementCount > 0) {
          observer.disconnect();
          resolve();
        }
      });
      observer.observe(root, { childList: true });
    });
  }
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  await probe.postMessage({ op: 'rendered' });
  return true;
}
