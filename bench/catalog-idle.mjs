#!/usr/bin/env node
// CPU use of the catalog in the real window while nobody touches it: the 200-server catalog is shown and
// the CPU time of the window's processes is read from /proc over a fixed span. Prints figures only.
//
//   node bench/catalog-idle.mjs <dev build dir> <the build's stand-in port> [runs] [modes] [seconds] [windows]
//
// runs: default 3. modes as in catalog-window.mjs: "chosen" (default; the rendering mode the launcher
// picks for this machine), "compositing", "no-compositing". seconds: the span measured, default 30.
// windows, comma-separated, default "idle":
//   idle           the span starts 10 s after the catalog has rendered (latency probes and late images of
//                  the first seconds are not idling) and ends before the next round of latency probes;
//   round          the span starts 45 s after the render and so holds the round of probes the catalog
//                  starts every 60 s, and the list's reload that comes with it;
//   round-at-once  the same span, with the page's channel holding each latency reply of the round until
//                  the last one is in and then handing them all to the page at once (a stand-in for a
//                  page that receives a round's results in one go; nothing of the launcher does so).
// Every mode and window runs interleaved. Each run also counts, in its span, the latency replies, when the
// round ran, and the DOM commits (the page's changes as a MutationObserver sees them, one per task).
import path from 'node:path';
import { delay, killGroup, privateHome, processes } from '../tests/e2e/window-harness.mjs';
import { fullCatalogScript, median, renderingEnv, startOnDesktop, withStandIn } from './bench-kit.mjs';

const buildDir = path.resolve(process.argv[2] ?? 'build');
const port = Number(process.argv[3] ?? 47611);
const runs = Number(process.argv[4] ?? 3);
const modes = (process.argv[5] ?? 'chosen').split(',');
const seconds = Number(process.argv[6] ?? 30);
const windowNames = (process.argv[7] ?? 'idle').split(',');
const probe = path.join(buildDir, 'velka-launcher-probe');
const size = 200;
const ticksPerSecond = 100; // USER_HZ on Linux

// A round's span starts with the round, as the page sees its first latency call; an idle span at a
// fixed time after the render.
const windows = {
  idle: { startMs: 10_000, hold: false },
  round: { round: true, hold: false },
  'round-at-once': { round: true, hold: true },
};
for (const name of windowNames) if (!windows[name]) throw new Error(`unknown window ${name}`);

// Installed before the catalog loads: a log of the latency calls and replies passing the page's channel
// (held back and released together with `hold`), and of the DOM commits.
const channelWatch = (hold) => `
const pingLog = { calls: [], replies: [] };
// The handler's own postMessage is read-only on its prototype: the wrapper is defined on the handler.
const channel = window.webkit.messageHandlers.velka;
const send = channel.postMessage.bind(channel);
let outstanding = 0;
const held = [];
Object.defineProperty(channel, 'postMessage', { configurable: true, value: (message) => {
  if (!message || message.cmd !== 'ping_server') return send(message);
  // the first call after a quiet while starts a round: the runner starts a round's span there
  if (Date.now() - (pingLog.calls.at(-1) ?? 0) > 20000) probe.postMessage({ op: 'progress', name: 'round', ok: true });
  pingLog.calls.push(Date.now());
  outstanding++;
  const reply = send(message);
  const settle = () => {
    pingLog.replies.push(Date.now());
    if (--outstanding === 0) for (const release of held.splice(0)) release();
  };
  if (!${hold}) {
    reply.then(settle, settle);
    return reply;
  }
  return new Promise((resolve, reject) =>
    reply.then(
      (value) => (held.push(() => resolve(value)), settle()),
      (error) => (held.push(() => reject(error)), settle()),
    ),
  );
} });
const commits = [];
// the latency figures' boxes take their size after layout, apart from the commit that changed them
const ownWrite = (r) => r.type === 'attributes' && r.target.classList && r.target.classList.contains('ping-slot');
new MutationObserver((records) => {
  if (!records.every(ownWrite)) commits.push(Date.now());
}).observe(document.documentElement, { subtree: true, childList: true, characterData: true, attributes: true });`;

// Waits out the span and reports what happened in it.
const spanReport = (round, startMs, spanMs) => `
const renderedAt = Date.now();
const roundAfter = () => pingLog.calls.find((t) => t > renderedAt + 1000);
if (${round}) while (!roundAfter()) await new Promise((r) => setTimeout(r, 200));
const from = ${round} ? roundAfter() : renderedAt + ${startMs};
await new Promise((r) => setTimeout(r, from + ${spanMs} + 500 - Date.now()));
const within = (times) => times.filter((t) => t >= from && t < from + ${spanMs});
const calls = within(pingLog.calls);
const replies = within(pingLog.replies);
results.push({ name: 'span', ok: true, detail: JSON.stringify({
  allCalls: pingLog.calls.length,
  commits: within(commits).length,
  calls: calls.length,
  replies: replies.length,
  roundFrom: calls.length ? (calls[0] - from) / 1000 : null,
  roundTo: replies.length ? (replies.at(-1) - from) / 1000 : null,
}) });`;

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

const pct = (share) => `${(share * 100).toFixed(1)} %`;
const series = modes.flatMap((mode) => windowNames.map((name) => ({ mode, name, label: `${mode} ${name}` })));
const figures = Object.fromEntries(series.map(({ label }) => [label, []]));
await withStandIn(port, async ({ display, platform }) => {
  Object.assign(platform.scenario, { catalogSize: size });
  for (let i = 0; i < runs * series.length; i++) {
    const { mode, name, label } = series[i % series.length];
    const { startMs, round, hold } = windows[name];
    const spanMs = seconds * 1000;
    const script = fullCatalogScript(size, 'wait', { before: channelWatch(hold), after: spanReport(round, startMs, spanMs) });
    const home = privateHome();
    try {
      const { launcher, results } = startOnDesktop(probe, display, home, script, {
        env: renderingEnv(mode),
        guardMs: 60_000 + 80_000 + spanMs + 15_000,
      });
      const rendered = await waitFor(() => results().find((line) => line.event === 'rendered'), 60_000);
      // the next round after the render (the catalog's first began before it)
      const rounds = () => results().filter((line) => line.event === 'progress' && line.name === 'round');
      const seen = rendered && round ? rounds().length : 0;
      const roundStart = rendered && round ? await waitFor(() => rounds()[seen], 80_000) : null;
      if (!rendered || (round && !roundStart)) {
        console.log(`${label} run ${i + 1}: ${rendered ? 'no round of latency probes' : 'no full catalog'}`);
      } else {
        if (!round) await delay(Math.max(0, rendered.epochMs + startMs - Date.now()));
        const before = groupCpu(launcher.child.pid);
        const startedAt = Date.now();
        await delay(spanMs);
        const byName = shares(before, groupCpu(launcher.child.pid), Date.now() - startedAt);
        const web = byName.WebKitWebProces ?? 0;
        const ui = Object.entries(byName)
          .filter(([process]) => process.startsWith('velka-launcher'))
          .reduce((sum, [, share]) => sum + share, 0);
        const tree = Object.values(byName).reduce((sum, share) => sum + share, 0);
        const report = await waitFor(
          () => results().flatMap((line) => line.results ?? []).find((check) => check.name === 'span'),
          10_000,
        );
        const span = report ? JSON.parse(report.detail) : null;
        figures[label].push({ web, ui, tree, commits: span?.commits ?? NaN });
        const when = span?.calls ? `, round from ${span.roundFrom.toFixed(1)} s to ${span.roundTo?.toFixed(1)} s` : '';
        console.log(
          `${label} run ${i + 1} (policy ${rendered.acceleration}): web process ${pct(web)} of one core, launcher ` +
            `process ${pct(ui)}, process tree ${pct(tree)} over ${seconds} s; in the span ${span?.replies ?? '?'} ` +
            `latency replies${when}, ${span?.commits ?? '?'} DOM commits`,
        );
      }
      await killGroup(launcher.child.pid);
      await launcher.exited;
    } finally {
      home.remove();
    }
  }
});

const medians = {};
for (const { label } of series) {
  const values = figures[label];
  if (!values.length) {
    console.log(`${label}: no runs`);
    continue;
  }
  const m = (key) => median(values.map((f) => f[key]));
  medians[label] = { web: m('web'), tree: m('tree') };
  console.log(
    `${label}: catalog of ${size} servers, median CPU over ${seconds} s: web process ${pct(m('web'))} of one core, ` +
      `launcher process ${pct(m('ui'))}, process tree ${pct(m('tree'))}, ${m('commits')} DOM commits (${values.length} runs)`,
  );
}
for (const mode of modes) {
  const round = medians[`${mode} round`];
  const atOnce = medians[`${mode} round-at-once`];
  if (!round || !atOnce) continue;
  console.log(
    `${mode}: a round against the same round received at once: process tree ${(round.tree / atOnce.tree).toFixed(2)}x, ` +
      `web process ${(round.web / atOnce.web).toFixed(2)}x (target: at most 1.5x)`,
  );
}
