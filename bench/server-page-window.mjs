#!/usr/bin/env node
// Server page figures of the real window: time from the click on a catalog card's Details to the server
// page's first full render (name, launch panel, a history chart that reads a slot out, products that can
// go into the cart, then two painted frames), against the platform stand-in. Prints figures only.
//
//   node bench/server-page-window.mjs <dev build dir> <the build's stand-in port> [runs]    (default 5 runs)
//
// Each run is a fresh guest start of the probe build on a private Xvfb, with a D-Bus session and an
// unlocked gnome-keyring as on a desktop; it lets the catalog settle (its latencies measured) for two
// seconds, then opens the page three times (the first open, then twice more after Back).
import path from 'node:path';
import { privateHome } from '../tests/e2e/window-harness.mjs';
import { startOnDesktop, summary, withStandIn } from './bench-kit.mjs';

const buildDir = path.resolve(process.argv[2] ?? 'build');
const port = Number(process.argv[3] ?? 47611);
const runs = Number(process.argv[4] ?? 5);
const probe = path.join(buildDir, 'velka-launcher-probe');
const server = 'Velka Rust | Main';
const opens = 3;

const script = `
const frame = () => new Promise((r) => requestAnimationFrame(r));
async function until(find, ms = 60000) {
  for (const end = Date.now() + ms; Date.now() < end; await frame()) {
    const found = find();
    if (found) return found;
  }
  return null;
}
const card = () => [...document.querySelectorAll('article.kv-server')]
  .find((c) => c.querySelector('.kv-server-title')?.textContent.trim() === ${JSON.stringify(server)});
const full = () => document.querySelector('.hero-art h1')?.textContent.trim() === ${JSON.stringify(server)}
  && document.querySelector('.detail aside .kv-btn-lg')
  && document.querySelector('.history-plot[aria-valuetext]')
  && document.querySelector('.product-card .product-buy button:not([disabled])');
(await until(() => document.querySelector('.welcome .kv-btn-ghost')))?.click();
await until(card);
await new Promise((r) => setTimeout(r, 2000));
const times = [];
for (let i = 0; i < ${opens}; i++) {
  const details = (await until(() => card()?.querySelector(${JSON.stringify(`.kv-server-foot button[aria-label="Details: ${server}"]`)})));
  if (!details) break;
  const clicked = performance.now();
  details.click();
  if (!(await until(full))) break;
  await frame();
  await frame();
  times.push(Math.round(performance.now() - clicked));
  document.querySelector('.server-back')?.click();
}
return { results: [{ name: 'opens', ok: times.length === ${opens}, detail: '', times }], then: 'close' };`;

const first = [];
const later = [];
await withStandIn(port, async ({ display }) => {
  for (let i = 0; i < runs; i++) {
    const home = privateHome();
    try {
      const { launcher, results } = startOnDesktop(probe, display, home, script, { guardMs: 120_000 });
      const result = await launcher.exited;
      const opened = results().flatMap((line) => line.results ?? []).find((check) => check.name === 'opens');
      if (result.code !== 0 || !opened?.ok) {
        console.log(`run ${i + 1}: the page did not render fully ${opens} times (exit ${result.code}, ${opened?.times?.length ?? 0} opens)`);
        continue;
      }
      first.push(opened.times[0]);
      later.push(...opened.times.slice(1));
      console.log(`run ${i + 1}: Details to full render ${opened.times.join(', ')} ms`);
    } finally {
      home.remove();
    }
  }
});

console.log(summary('server page, first open: Details click to full render', first, 'opens'));
console.log(summary('server page, later opens: Details click to full render', later, 'opens'));
