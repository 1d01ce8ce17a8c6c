// What the window benchmarks share: starting a program with a page script, timing a first render, the
// stand-in and display of a series, and the figures they print.
import { rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { startPlatform } from '../tools/dev-platform/platform.mjs';
import { keyringWrapper } from '../tests/e2e/road-kit.mjs';
import { launcherEnv, readResults, startDisplay, startLauncher } from '../tests/e2e/window-harness.mjs';

// Waits for the page's first render, reports it, then closes the window.
export const firstRenderScript = `
const probe = window.webkit.messageHandlers.velkaProbe;
const root = document.getElementById('root');
while (!root || root.childElementCount === 0) await new Promise((r) => requestAnimationFrame(r));
await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
await probe.postMessage({ op: 'rendered' });
return { results: [], then: 'close' };`;

// Browses as a guest, waits until the grid holds `size` cards and has painted, reports that moment, then
// closes the window or (`then` "wait") leaves it open. `before` runs first, `after` once the moment is
// reported (page script text; `after` may wait, and its `results` array is reported with the cards').
export const fullCatalogScript = (size, then, { before = '', after = '' } = {}) => `
const probe = window.webkit.messageHandlers.velkaProbe;
const results = [];
${before}
const frame = () => new Promise((r) => requestAnimationFrame(r));
let cards = 0;
for (const end = Date.now() + 60000; Date.now() < end; await frame()) {
  const guest = document.querySelector('.welcome .kv-btn-ghost');
  if (guest) guest.click();
  cards = document.querySelectorAll('article.kv-server').length;
  if (cards >= ${size}) break;
}
await frame();
await frame();
await probe.postMessage({ op: 'rendered' });
${after}
return { results: [{ name: 'cards', ok: cards >= ${size}, detail: String(cards) }, ...results], then: '${then}' };`;

// The environment that forces a rendering mode: "compositing" or "no-compositing" set the web view's
// hardware-acceleration policy; "chosen" (or nothing) leaves the launcher's own pick.
export const renderingEnv = (mode) => (mode && mode !== 'chosen' ? { VELKA_PROBE_RENDERING: mode } : {});

// Starts `program` (the probe build or the bare window) in `home` with `script` run in its page. Returns
// the started process and a reader of what the page has reported so far.
export function startWithScript(program, display, home, script, { env = {}, guardMs = 60_000 } = {}) {
  const scriptFile = path.join(home.root, 'bench-script.js');
  const resultsFile = path.join(home.root, 'results.jsonl');
  writeFileSync(scriptFile, script);
  rmSync(resultsFile, { force: true });
  const launcher = startLauncher(
    program,
    launcherEnv(display.display, home, { VELKA_PROBE_SCRIPT: scriptFile, VELKA_PROBE_RESULTS: resultsFile, ...env }),
    guardMs,
  );
  return { launcher, results: () => readResults(resultsFile) };
}

// A start of the probe build as on a desktop: its own D-Bus session with an unlocked gnome-keyring, English.
export function startOnDesktop(probe, display, home, script, { env = {}, guardMs } = {}) {
  return startWithScript(keyringWrapper(home, probe), display, home, script, { env: { LANG: 'en_US.UTF-8', ...env }, guardMs });
}

// One start that closes itself after its first render: {shown, rendered, acceleration}, times in ms after
// the process was started, or null when it did not get there.
export async function measureFirstRender(program, display, home, env = {}) {
  const started = Date.now();
  const { launcher, results } = startWithScript(program, display, home, firstRenderScript, { env });
  const result = await launcher.exited;
  const lines = results();
  const mapped = lines.find((line) => line.event === 'mapped');
  const rendered = lines.find((line) => line.event === 'rendered');
  if (result.code !== 0 || !mapped || !rendered) return null;
  return { shown: mapped.epochMs - started, rendered: rendered.epochMs - started, acceleration: rendered.acceleration };
}

// Runs `series({ display, platform })` with the platform stand-in on `port` and a private Xvfb, and stops
// both afterwards whatever happened.
export async function withStandIn(port, series) {
  const { server, platform } = await startPlatform({ port });
  try {
    const display = await startDisplay();
    try {
      return await series({ display, platform });
    } finally {
      await display.stop();
    }
  } finally {
    server.closeAllConnections?.();
    await new Promise((resolve) => server.close(resolve));
  }
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// "label: median … ms, min … ms, max … ms (n runs)".
export function summary(label, values, counted = 'runs') {
  if (!values.length) return `${label}: no ${counted}`;
  const sorted = [...values].sort((a, b) => a - b);
  return `${label}: median ${median(sorted)} ms, min ${sorted[0]} ms, max ${sorted.at(-1)} ms (${values.length} ${counted})`;
}
