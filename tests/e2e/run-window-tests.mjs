#!/usr/bin/env node
// Window tests: the real launcher (with the test-only probe plug-in) under a private Xvfb, on the real
// embedded page. Every scenario is one launcher process with its own display, home and guard time.
//
//   node tests/e2e/run-window-tests.mjs --build <build dir>
//
// Prints one line per check and a last line "window tests: P passed, F failed"; exits 1 on any failure.
import http from 'node:http';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  delay,
  here,
  launcherEnv,
  privateHome,
  probeScript,
  readResults,
  startDisplay,
  startLauncher,
} from './window-harness.mjs';
import { credentialStoreScenarios } from './credential-scenarios.mjs';
import { hugeSavedSize, manyWindowLabels, secondStart, windowStateRoundTrip } from './desktop-scenarios.mjs';
import { updateAgainstStandIn } from './update-scenarios.mjs';
import { noConnectionOfItsOwn, webProcessRecovery } from './web-view-scenarios.mjs';

const buildDir = process.argv[process.argv.indexOf('--build') + 1];
if (!buildDir || !process.argv.includes('--build')) {
  console.error('usage: run-window-tests.mjs --build <build dir>');
  process.exit(2);
}
const probe = path.resolve(buildDir, 'velka-launcher-probe');
const invalidConfigProbe = path.resolve(buildDir, 'velka-launcher-probe-invalid-config');
const release = path.resolve(buildDir, 'velka-launcher');
// The hang guard of one launcher run. A sanitized build (scripts/suites/32-sanitizers) runs several times
// slower and sets a longer one.
const guardMs = Number(process.env.VELKA_WINDOW_GUARD_MS) || 90_000;

// The page's description as the interface declares it, to compare with what the window decoded.
const indexHtml = readFileSync(path.join(here, '..', '..', 'ui', 'index.html'), 'utf8');
const description = /<meta name="description" content="([^"]*)"/.exec(indexHtml)?.[1] ?? '';

const scenarios = [
  {
    name: 'page',
    script: 'page.js',
    closedBy: 'the window manager',
    env: { LANG: 'uk_UA.UTF-8' },
    language: 'uk-UA',
  },
  { name: 'foreign origin', script: 'foreign.js', closedBy: 'the probe', env: {}, language: 'en-US' },
  // Sustained traffic on the channel: every call answered and the process still whole at the end.
  {
    name: 'channel stress',
    script: 'channel-stress.js',
    closedBy: 'the probe',
    env: {},
    language: 'en-US',
    calls: Number(process.env.VELKA_CHANNEL_STRESS_CALLS) || 100_000,
  },
  {
    name: 'invalid build configuration',
    program: invalidConfigProbe,
    script: 'config.js',
    closedBy: 'the probe',
    env: {},
    detail: 'VELKA_API_URL must use a public DNS host',
  },
];

let passed = 0;
let failed = 0;
function report(scenario, name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'not ok'} - [${scenario}] ${name}${ok || !detail ? '' : `: ${detail}`}`);
}

// Counts every request and upgrade that reaches loopback from the page: there must be none.
async function startRequestCounter() {
  const seen = [];
  const server = http.createServer((req, res) => {
    seen.push(`${req.method} ${req.url}`);
    res.end('reached');
  });
  server.on('upgrade', (req, socket) => {
    seen.push(`UPGRADE ${req.url}`);
    socket.destroy();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { port: server.address().port, seen, close: () => new Promise((resolve) => server.close(resolve)) };
}

async function runScenario(scenario, counter) {
  const display = await startDisplay({ windowManager: scenario.closedBy === 'the window manager' });
  const home = privateHome();
  try {
    const scriptFile = path.join(home.root, 'probe.js');
    const resultsFile = path.join(home.root, 'results.jsonl');
    writeFileSync(scriptFile, probeScript(scenario.script));
    const env = launcherEnv(display.display, home, {
      ...scenario.env,
      VELKA_PROBE_SCRIPT: scriptFile,
      VELKA_PROBE_RESULTS: resultsFile,
      VELKA_PROBE_CONTEXT: JSON.stringify({
        port: counter.port,
        description,
        language: scenario.language,
        detail: scenario.detail,
        calls: scenario.calls,
      }),
    });
    const run = startLauncher(scenario.program ?? probe, env, guardMs);
    let ended = null;
    run.exited.then((result) => (ended = result));

    if (scenario.closedBy === 'the window manager') {
      while (!ended && !readResults(resultsFile).some((line) => line.done)) await delay(100);
      if (!ended) {
        const close = spawnSync('wmctrl', ['-c', 'KELU Velka'], { env: { ...env }, encoding: 'utf8' });
        report(scenario.name, 'the window manager can close the window', close.status === 0, close.stderr);
      }
    }
    const result = await run.exited;

    for (const line of readResults(resultsFile)) {
      for (const check of line.results ?? []) report(scenario.name, check.name, check.ok, check.detail);
    }
    if (scenario.detail) {
      const expected = `KELU Velka Launcher: invalid build configuration: ${scenario.detail}`;
      report(scenario.name, 'standard error holds exactly the one configuration line',
        result.stderr === `${expected}\n`, JSON.stringify(result.stderr));
    }
    report(
      scenario.name,
      `closing the window (by ${scenario.closedBy}) ends the process with exit code 0`,
      !result.timedOut && result.code === 0,
      result.timedOut ? `no exit within ${guardMs} ms` : `code ${result.code} signal ${result.signal}\n${result.stderr}`,
    );
  } finally {
    await display.stop();
    home.remove();
  }
}

// Without a display the framework cannot start: the launcher stops with its fatal error and aborts.
async function runWithoutDisplay() {
  const home = privateHome();
  try {
    const env = launcherEnv('', home);
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const result = await startLauncher(release, env, guardMs).exited;
    const fatal = result.stderr.split('\n').find((line) => line.startsWith("error while running KELU Velka Launcher: "));
    report('no display', 'the launcher stops with the fatal start-up error and aborts',
      result.signal === 'SIGABRT' && fatal !== undefined, `signal ${result.signal} code ${result.code}\n${result.stderr}`);
  } finally {
    home.remove();
  }
}

// The probe exists only in the test executable.
function releaseCarriesNoProbe() {
  const bytes = readFileSync(release);
  const found = ['velkaProbe', 'VELKA_PROBE_SCRIPT'].filter((marker) => bytes.includes(marker));
  report('release', 'the release executable carries no test hook', found.length === 0, found.join(', '));
}

const counter = await startRequestCounter();
try {
  releaseCarriesNoProbe();
  await runWithoutDisplay();
  for (const scenario of scenarios) await runScenario(scenario, counter);
  await secondStart(probe, guardMs, report);
  await windowStateRoundTrip(probe, guardMs, report);
  await updateAgainstStandIn(buildDir, guardMs, report);
  await hugeSavedSize(probe, guardMs, report);
  await manyWindowLabels(probe, guardMs, report);
  await credentialStoreScenarios(probe, buildDir, guardMs, report);
  await noConnectionOfItsOwn(probe, guardMs, report);
  await webProcessRecovery(probe, guardMs, report);
  report('all', 'no request from the page reached loopback', counter.seen.length === 0, counter.seen.join(', '));
} finally {
  await counter.close();
}
console.log(`window tests: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
