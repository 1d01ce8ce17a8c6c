#!/usr/bin/env node
// CPU use of an idle catalog in the real window: the 200-server catalog is shown, nothing happens, and the
// web process's CPU time is read from /proc over a fixed span. Prints figures only.
//
//   node bench/catalog-idle.mjs <dev build dir> <the build's stand-in port> [runs] [modes] [seconds]
//
// runs: default 3. modes as in catalog-window.mjs: "chosen" (default; the rendering mode the launcher
// picks for this machine), "compositing", "no-compositing"; several run interleaved. seconds: the span
// measured, default 30, after a settling pause of 10 s once the catalog has rendered (latency probes
// and late images of the first seconds are not idling).
import path from 'node:path';
import { delay, killGroup, privateHome, processes } from '../tests/e2e/window-harness.mjs';
import { fullCatalogScript, median, renderingEnv, startOnDesktop, withStandIn } from './bench-kit.mjs';

const buildDir = path.resolve(process.argv[2] ?? 'build');
const port = Number(process.argv[3] ?? 47611);
const runs = Number(process.argv[4] ?? 3);
const modes = (process.argv[5] ?? 'chosen').split(',');
const seconds = Number(process.argv[6] ?? 30);
const settleMs = 10_000;
const probe = path.join(buildDir, 'velka-launcher-probe');
const size = 200;
const ticksPerSecond = 100; // USER_HZ on Linux

const script = fullCatalogScript(size, 'wait');

// {pid: {name, ticks}} of the processes in the group `pgid`.
function groupCpu(pgid) {
  const found = {};
  // utime and stime are fields 14 and 15 of the stat line.
  for (const { pid, name, pgrp, fields } of processes()) {
    if (pgrp === pgid) found[pid] = { name, ticks: Number(fields[11]) + Number(fields[12]) };
  }
  return found;
}

// CPU share of one core per process name over the span between two readings.
function shares(before, after, spanMs) {
  const byName = {};
  for (const [pid, { name, ticks }] of Object.entries(after)) {
    const start = before[pid]?.ticks ?? 0;
    byName[name] = (byName[name] ?? 0) + (ticks - start) / ticksPerSecond / (spanMs / 1000);
  }
  return byName;
}

async function waitFor(check, timeoutMs) {
  for (const end = Date.now() + timeoutMs; Date.now() < end; await delay(100)) {
    const value = check();
    if (value) return value;
  }
  return null;
}

const figures = Object.fromEntries(modes.map((mode) => [mode, []]));
await withStandIn(port, async ({ display, platform }) => {
  Object.assign(platform.scenario, { catalogSize: size });
  for (let i = 0; i < runs * modes.length; i++) {
    const mode = modes[i % modes.length];
    const home = privateHome();
    try {
      const { launcher, results } = startOnDesktop(probe, display, home, script, {
        env: renderingEnv(mode),
        guardMs: 60_000 + settleMs + seconds * 1000,
      });
      const rendered = await waitFor(() => results().find((line) => line.event === 'rendered'), 60_000);
      if (!rendered) {
        console.log(`${mode} run ${i + 1}: no full catalog`);
      } else {
        await delay(settleMs);
        const before = groupCpu(launcher.child.pid);
        const startedAt = Date.now();
        await delay(seconds * 1000);
        const byName = shares(before, groupCpu(launcher.child.pid), Date.now() - startedAt);
        const web = byName.WebKitWebProces ?? 0;
        const ui = Object.entries(byName)
          .filter(([name]) => name.startsWith('velka-launcher'))
          .reduce((sum, [, share]) => sum + share, 0);
        figures[mode].push({ web, ui });
        console.log(`${mode} run ${i + 1} (policy ${rendered.acceleration}): web process ${(web * 100).toFixed(1)} % of one core, launcher process ${(ui * 100).toFixed(1)} % over ${seconds} s`);
      }
      await killGroup(launcher.child.pid);
      await launcher.exited;
    } finally {
      home.remove();
    }
  }
});

for (const mode of modes) {
  const values = figures[mode];
  if (!values.length) {
    console.log(`${mode}: no runs`);
    continue;
  }
  const web = median(values.map((f) => f.web));
  const ui = median(values.map((f) => f.ui));
  console.log(`${mode}: idle catalog of ${size} servers, median CPU over ${seconds} s: web process ${(web * 100).toFixed(1)} % of one core, launcher process ${(ui * 100).toFixed(1)} % (${values.length} runs)`);
}
