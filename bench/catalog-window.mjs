#!/usr/bin/env node
// Catalog figures of the real window: time from process start to the catalog's first full render with
// 200 servers (every card in the page), against the platform stand-in. Prints figures only.
//
//   node bench/catalog-window.mjs <dev build dir> <the build's stand-in port> [runs] [modes]
//
// runs: default 7. modes: comma-separated, default "chosen" (the rendering mode the launcher picks for
// this machine); "compositing" and "no-compositing" force the web view's hardware-acceleration policy
// "always" or "never" (a switch of the probe build) to compare the two. Several modes run interleaved.
//
// Runs the probe build (the release code plus the test-only probe plug-in) on a private Xvfb, a guest
// with a fresh home for every run: a cold start without a saved catalog. Each start has a D-Bus session
// with an unlocked gnome-keyring, as on a desktop.
import path from 'node:path';
import { privateHome } from '../tests/e2e/window-harness.mjs';
import { fullCatalogScript, renderingEnv, startOnDesktop, summary, withStandIn } from './bench-kit.mjs';

const buildDir = path.resolve(process.argv[2] ?? 'build');
const port = Number(process.argv[3] ?? 47611);
const runs = Number(process.argv[4] ?? 7);
const modes = (process.argv[5] ?? 'chosen').split(',');
const probe = path.join(buildDir, 'velka-launcher-probe');
const size = 200;

const script = fullCatalogScript(size, 'close');

const times = Object.fromEntries(modes.map((mode) => [mode, []]));
const policies = Object.fromEntries(modes.map((mode) => [mode, new Set()]));
await withStandIn(port, async ({ display, platform }) => {
  Object.assign(platform.scenario, { catalogSize: size });
  for (let i = 0; i < runs * modes.length; i++) {
    const mode = modes[i % modes.length];
    const home = privateHome();
    try {
      const started = Date.now();
      const { launcher, results } = startOnDesktop(probe, display, home, script, { env: renderingEnv(mode), guardMs: 90_000 });
      const result = await launcher.exited;
      const lines = results();
      const rendered = lines.find((line) => line.event === 'rendered');
      const cards = lines.flatMap((line) => line.results ?? []).find((check) => check.name === 'cards');
      if (result.code !== 0 || !rendered || !cards?.ok) {
        console.log(`${mode} run ${i + 1}: no full catalog (exit ${result.code}, cards ${cards?.detail ?? '?'})`);
        continue;
      }
      times[mode].push(rendered.epochMs - started);
      policies[mode].add(rendered.acceleration);
      console.log(`${mode} run ${i + 1}: ${cards.detail} cards rendered after ${rendered.epochMs - started} ms (policy ${rendered.acceleration})`);
    } finally {
      home.remove();
    }
  }
});

for (const mode of modes) {
  console.log(summary(`${mode} (policy ${[...policies[mode]].join('/')}): process start to full catalog of ${size} servers`, times[mode]));
}
