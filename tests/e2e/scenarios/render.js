// Shared by the scenarios: resolves once the interface has rendered into #root and painted, then tells the
// probe (which records the moment for the start-up benchmark). The waits share one deadline, the start's
// own (the runner sets it a little before its guard ends the start, window-harness.mjs): a start that never
// renders answers false by then and leaves in `firstRenderStall` what it was still waiting for, instead of
// running into the runner's guard with no check written at all.
const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

let firstRenderStall = '';
async function waitForFirstRender(probe) {
  const deadline = JSON.parse(context).deadline ?? Date.now() + 90000;
  const root = document.getElementById('root');
  if (!root) {
    firstRenderStall = 'the page has no #root';
    return false;
  }
  const within = async (waitingFor, promise) => {
    let timer;
    const limit = new Promise((resolve) => (timer = setTimeout(() => resolve(false), Math.max(0, deadline - Date.now()))));
    const done = await Promise.race([promise.then(() => true), limit]);
    clearTimeout(timer);
    if (!done) {
      firstRenderStall = `still waiting for ${waitingFor} at the start's deadline (#root has ${root.childElementCount} children, the page is ${document.visibilityState})`;
    }
    return done;
  };
  const children = new Promise((resolve) => {
    if (root.childElementCount > 0) return resolve();
    const observer = new MutationObserver(() => {
      if (root.childElementCount > 0) {
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(root, { childList: true });
  });
  return (
    (await within('the interface to render into #root', children)) &&
    (await within('two animation frames', frames())) &&
    (await within("the probe's answer", probe.postMessage({ op: 'rendered' })))
  );
}
