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
import { rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { privateHome, startDisplay } from '../tests/e2e/window-harness.mjs';
import { measureFirstRender, summary } from './bench-kit.mjs';

const buildDir = path.resolve(process.argv[2] ?? 'build');
const runs = Number(process.argv[3] ?? 7);
const probe = path.join(buildDir, 'velka-launcher-probe');
const release = path.join(buildDir, 'velka-launcher');

async function series(kind, display, homeFor) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const { home, done } = homeFor();
    try {
      const time = await measureFirstRender(probe, display, home);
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
    await measureFirstRender(probe, display, shared);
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
