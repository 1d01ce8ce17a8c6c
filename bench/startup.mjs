#!/usr/bin/env node
// Start-up figures of the launcher: time from process start to the interface's first render, and the
// executable's size. Prints figures only; nothing is asserted.
//
//   node bench/startup.mjs [build dir] [runs]      (defaults: build, 7)
//
// The timing runs the probe build (the release code plus the test-only probe plug-in, which reports the
// first render) on a private Xvfb with a fresh home for every run, so each start is a cold one for the
// web view's own data.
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

const display = await startDisplay();
const times = [];
try {
  for (let i = 0; i < runs; i++) {
    const home = privateHome();
    try {
      const scriptFile = path.join(home.root, 'ready.js');
      const resultsFile = path.join(home.root, 'results.jsonl');
      writeFileSync(scriptFile, script);
      const env = launcherEnv(display.display, home, { VELKA_PROBE_SCRIPT: scriptFile, VELKA_PROBE_RESULTS: resultsFile });
      const started = Date.now();
      const run = startLauncher(probe, env, 60_000);
      const result = await run.exited;
      const rendered = readResults(resultsFile).find((line) => line.event === 'rendered');
      if (result.code !== 0 || !rendered) {
        console.log(`run ${i + 1}: no render reported (exit ${result.code})`);
        continue;
      }
      times.push(rendered.epochMs - started);
      console.log(`run ${i + 1}: first render after ${rendered.epochMs - started} ms`);
    } finally {
      home.remove();
    }
  }
} finally {
  await display.stop();
}

if (times.length) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  console.log(`process start to first render: median ${median} ms, min ${sorted[0]} ms, max ${sorted.at(-1)} ms (${times.length} runs)`);
}
const mib = (bytes) => `${(bytes / 1048576).toFixed(2)} MiB`;
const size = statSync(release).size;
const stripped = path.join(tmpdir(), `velka-launcher-stripped-${process.pid}`);
execFileSync('strip', ['-o', stripped, release]);
console.log(`executable size: ${mib(size)} (${size} bytes) as built, ${mib(statSync(stripped).size)} stripped`);
rmSync(stripped);
