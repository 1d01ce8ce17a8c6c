#!/usr/bin/env node
// Start-up figures of the launcher: time from process start to the window's first appearance on screen
// and to the interface's first render, for cold and warm starts, and the executable's size. Prints figures
// only; nothing is asserted.
//
//   node bench/startup.mjs [build dir] [runs]      (defaults: build, 7 runs of each kind)
//
// The timing runs the probe build (the release code plus the test-only probe plug-in, which reports when
// the window is first mapped and when the page has rendered) on a private Xvfb with a window manager.
// A cold start has a fresh home (no web view data, no window state); the warm starts share one home that
// an unmeasured start has filled first. Under Xvfb a cold start also compiles the software renderer's
// shaders, which Mesa then caches in the home's cache folder: most of the difference between the two.
import { rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { launcherEnv, privateHome, readResults, startDisplay, startLauncher } from '../tests/e2e/window-harness.mjs';

const buildDir = path.resolve(process.argv[2] ?? 'build');
const runs = Number(process.argv[3] ?? 7);
const probe = path.join(buildDir, 'velka-launcher-probe');
const release = path.join(buildDir, 'velka-launcher');

// Waits for the page's first render, then closes the window.
const script = `
const probe = window.webkit.messageHandlers.velkaProbe;
const root = document.getElementById('root');
while (!root || root.childElementCount === 0) await new Promise((r) => requestAnimationFrame(r));
await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
await probe.postMessage({ op: 'rendered' });
return { results: [], then: 'close' };`;

// One start in `home`: {shown, rendered} in ms after the process was started, or null.
async function measure(display, home) {
  const scriptFile = path.join(home.root, 'ready.js');
  const resultsFile = path.join(home.root, 'results.jsonl');
  writeFileSync(scriptFile, script);
  rmSync(resultsFile, { force: true });
  const env = launcherEnv(display.display, home, { VELKA_PROBE_SCRIPT: scriptFile, VELKA_PROBE_RESULTS: resultsFile });
  const started = Date.now();
  const result = await startLauncher(probe, env, 60_000).exited;
  const lines = readResults(resultsFile);
  const mapped = lines.find((line) => line.event === 'mapped');
  const rendered = lines.find((line) => line.event === 'rendered');
  if (result.code !== 0 || !mapped || !rendered) return null;
  return { shown: mapped.epochMs - started, rendered: rendered.epochMs - started };
}

function summary(label, values) {
  if (!values.length) return `${label}: no runs`;
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${label}: median ${median} ms, min ${sorted[0]} ms, max ${sorted.at(-1)} ms (${values.length} runs)`;
}

async function series(kind, display, homeFor) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const { home, done } = homeFor();
    try {
      const time = await measure(display, home);
      console.log(`${kind} run ${i + 1}: ${time ? `window shown after ${time.shown} ms, first render after ${time.rendered} ms` : 'no render reported'}`);
      if (time) times.push(time);
    } finally {
      done();
    }
  }
  console.log(summary(`${kind}: process start to window shown`, times.map((time) => time.shown)));
  console.log(summary(`${kind}: process start to first render`, times.map((time) => time.rendered)));
}

const display = await startDisplay({ windowManager: true });
try {
  await series('cold', display, () => {
    const home = privateHome();
    return { home, done: () => home.remove() };
  });
  const shared = privateHome();
  try {
    await measure(display, shared);
    await series('warm', display, () => ({ home: shared, done: () => {} }));
  } finally {
    shared.remove();
  }
} finally {
  await display.stop();
}

const mib = (bytes) => `${(bytes / 1048576).toFixed(2)} MiB`;
const size = statSync(release).size;
const stripped = path.join(tmpdir(), `velka-launcher-stripped-${process.pid}`);
execFileSync('strip', ['-o', stripped, release]);
console.log(`executable size: ${mib(size)} (${size} bytes) as built, ${mib(statSync(stripped).size)} stripped`);
rmSync(stripped);
