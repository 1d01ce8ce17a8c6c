#!/usr/bin/env node
// Start-up of the launcher next to a bare WebKitGTK window (bench/bare-window) that serves the same
// interface files through the same scheme: time from process start to the window shown and to the
// interface's first render, cold and warm, in one interleaved run. Prints the medians and the ratios
// launcher / bare; nothing is asserted.
//
//   node bench/startup-vs-bare.mjs [build dir] [runs] [mode]     (defaults: build, 9 runs of each kind)
//
// mode: "chosen" (default): the launcher draws in the mode it picks for this machine and the bare window
// is given the same hardware-acceleration policy; "compositing" or "no-compositing" force it on both.
//
// Builds the bare window first (cmake --build <dir> --target velka-bare-window). A cold start has a fresh
// home (no web view data, no caches); the warm starts of each program share one home of that program,
// filled by an unmeasured start first. Both run on one private Xvfb with a window manager.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { privateHome, startDisplay } from '../tests/e2e/window-harness.mjs';
import { measureFirstRender, median, renderingEnv } from './bench-kit.mjs';

const buildDir = path.resolve(process.argv[2] ?? 'build');
const runs = Number(process.argv[3] ?? 9);
const mode = process.argv[4] ?? 'chosen';
// The bare window's mode for each policy the launcher reports.
const renderingOf = { never: 'no-compositing', always: 'compositing' };
execFileSync('cmake', ['--build', buildDir, '--target', 'velka-bare-window'], { stdio: 'ignore' });
const programs = {
  launcher: path.join(buildDir, 'velka-launcher-probe'),
  bare: path.join(buildDir, 'velka-bare-window'),
};

const times = {};
const record = (key, time) => {
  times[key] ??= [];
  if (time) times[key].push(time);
};

const display = await startDisplay({ windowManager: true });
const warmHomes = { launcher: privateHome(), bare: privateHome() };
try {
  const forced = mode === 'chosen' ? undefined : mode;
  const first = await measureFirstRender(programs.launcher, display, warmHomes.launcher, renderingEnv(forced));
  const rendering = forced ?? renderingOf[first?.acceleration];
  console.log(`launcher policy ${first?.acceleration ?? '?'}; the bare window draws with ${rendering ?? "WebKit's default"}`);
  await measureFirstRender(programs.bare, display, warmHomes.bare, renderingEnv(rendering));
  for (let i = 0; i < runs; i++) {
    for (const [name, program] of Object.entries(programs)) {
      const programRendering = name === 'bare' ? rendering : forced;
      const home = privateHome();
      try {
        const time = await measureFirstRender(program, display, home, renderingEnv(programRendering));
        record(`cold ${name}`, time);
        console.log(`run ${i + 1} cold ${name}: ${time ? `shown ${time.shown} ms, rendered ${time.rendered} ms` : 'no render reported'}`);
      } finally {
        home.remove();
      }
      const time = await measureFirstRender(program, display, warmHomes[name], renderingEnv(programRendering));
      record(`warm ${name}`, time);
      console.log(`run ${i + 1} warm ${name}: ${time ? `shown ${time.shown} ms, rendered ${time.rendered} ms` : 'no render reported'}`);
    }
  }
} finally {
  for (const home of Object.values(warmHomes)) home.remove();
  await display.stop();
}

for (const kind of ['cold', 'warm']) {
  for (const what of ['shown', 'rendered']) {
    const launcher = times[`${kind} launcher`] ?? [];
    const bare = times[`${kind} bare`] ?? [];
    if (!launcher.length || !bare.length) {
      console.log(`${kind} ${what}: not enough runs`);
      continue;
    }
    const l = median(launcher.map((t) => t[what]));
    const b = median(bare.map((t) => t[what]));
    const label = what === 'shown' ? 'window shown' : 'first render';
    console.log(`${kind} ${label}: launcher ${l} ms, bare window ${b} ms, ratio ${(l / b).toFixed(2)}x (medians of ${launcher.length} and ${bare.length} runs)`);
  }
}
