// Shared by the road scenarios (included after render.js, whose `frames` it uses): the checks a start
// reports (checks.js), polling (until.js), the channel, and the screenshot points. Each scenario
// defines `probe`, `channel` and `ctx` before it.
//INCLUDE checks.js
//INCLUDE until.js

// React keeps its own copy of a field's value: set it through the element's own setter, then tell it.
function setField(element, value) {
  const prototype = Object.getPrototypeOf(element);
  Object.getOwnPropertyDescriptor(prototype, 'value').set.call(element, value);
  element.dispatchEvent(new Event(element instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
}

async function invoke(cmd, args = {}) {
  const reply = JSON.parse(await channel.postMessage({ cmd, args }));
  if (!reply.ok) throw reply.error;
  return reply.value;
}

// The script asks the runner to act at a point through the probe's "rendered" report (`ask` names what:
// a screenshot, an action; without it the runner takes the next of its own list) and waits until the
// runner answers by moving the pointer (answers null when it never answered by the start's deadline). With
// ctx.shots the script stops at its screenshot points.
let pointerMoves = 0;
window.addEventListener('mousemove', () => pointerMoves++, true);
async function askRunner(ask) {
  const before = pointerMoves;
  await frames();
  await probe.postMessage(ask ? { op: 'rendered', ask } : { op: 'rendered' });
  return until(() => pointerMoves > before);
}
async function shot() {
  if (ctx.shots) await askRunner();
}

// A start's whole run: the page renders, then the step the runner named (ctx.step, a key of `steps`)
// runs to its end; a step that throws is a failed check, not a lost start. Returns the probe's answer.
async function runStep(steps) {
  const rendered = await waitForFirstRender(probe);
  check('the embedded page renders into #root', rendered, firstRenderStall);
  try {
    await steps[ctx.step]();
  } catch (error) {
    check(`step ${ctx.step} ran to its end`, false, error?.stack ?? JSON.stringify(error));
  }
  return { results, then: 'close' };
}
