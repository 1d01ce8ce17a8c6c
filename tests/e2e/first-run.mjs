#!/usr/bin/env node
// A newcomer's first run on a machine without a desktop session (a server, CI), as scripts/run starts the
// launcher there: under scripts/private-session (a private home and D-Bus session with an unlocked
// gnome-keyring) the window shows the welcome gate, and with the session of a sign-in to the stand-in
// stored there (tools/dev-platform/sign-in.mjs), the catalog. Without any Secret Service the launcher keeps
// saying that the account could not be loaded.
//
//   node tests/e2e/first-run.mjs --build <dev build dir> --port <the build's stand-in port>
//
// Prints one line per check and a last line "first run: P passed, F failed"; exits 1 on any failure.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { chmodSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { startPlatform } from '../../tools/dev-platform/platform.mjs';
import { exitDetail, here, launcherEnv, privateHome, probeScript, readResults, startDisplay, startLauncher } from './window-harness.mjs';

const argument = (name) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : undefined;
};
const buildDir = argument('--build');
const port = Number(argument('--port'));
if (!buildDir || !Number.isInteger(port) || port <= 0) {
  console.error('usage: first-run.mjs --build <dev build dir> --port <stand-in port>');
  process.exit(2);
}
const root = path.join(here, '..', '..');
const probe = path.resolve(buildDir, 'velka-launcher-probe');
const privateSession = path.join(root, 'scripts', 'private-session');
const guardMs = 90_000;

// The interface's English texts (the window's language without LANG), by key.
const english = readFileSync(path.join(root, 'ui', 'launcher', 'texts', 'en.ts'), 'utf8');
const text = (key) => JSON.parse(new RegExp(`^\\s*"${key.replace('.', '\\.')}": ("(?:[^"\\\\]|\\\\.)*"),?$`, 'm').exec(english)[1]);

let passed = 0;
let failed = 0;
function report(step, name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'not ok'} - [${step}] ${name}${ok || !detail ? '' : `: ${detail}`}`);
}

async function start(step, { display, command, context }) {
  const home = privateHome();
  try {
    const words = await command(home);
    const scriptFile = path.join(home.root, 'probe.js');
    const resultsFile = path.join(home.root, 'results.jsonl');
    writeFileSync(scriptFile, probeScript('first-run.js'));
    const wrapper = path.join(home.root, 'start.sh');
    writeFileSync(wrapper, `#!/bin/sh\nexec ${words.map((word) => `'${word}'`).join(' ')}\n`);
    chmodSync(wrapper, 0o755);
    const env = launcherEnv(display.display, home, {
      VELKA_DEV_PORT: String(port),
      VELKA_PROBE_SCRIPT: scriptFile,
      VELKA_PROBE_RESULTS: resultsFile,
      VELKA_PROBE_CONTEXT: JSON.stringify(context),
    });
    const result = await startLauncher(wrapper, env, guardMs).exited;
    for (const line of readResults(resultsFile)) {
      for (const check of line.results ?? []) report(step, check.name, check.ok, check.detail);
    }
    report(step, 'the window closes and the process ends with exit code 0', !result.timedOut && result.code === 0,
      exitDetail(result, guardMs, resultsFile));
  } finally {
    home.remove();
  }
}

const { server } = await startPlatform({ port });
const display = await startDisplay();
try {
  await start('welcome', {
    display,
    command: (home) => [privateSession, path.join(home.root, 'session'), probe],
    context: { expect: 'welcome', title: text('welcome.title') },
  });

  await start('signed in', {
    display,
    command: async (home) => {
      // The stand-in runs in this process: the sign-in must not block its event loop.
      const tokenFile = path.join(home.root, 'token');
      const signIn = path.join(root, 'tools', 'dev-platform', 'sign-in.mjs');
      const { stdout } = await promisify(execFile)('node', [signIn, `http://127.0.0.1:${port}`]);
      writeFileSync(tokenFile, stdout, { mode: 0o600 });
      return [privateSession, '--token-file', tokenFile, path.join(home.root, 'session'), probe];
    },
    context: { expect: 'catalog', server: 'Velka Rust | Main' },
  });

  // No session bus at all: the launcher's own behaviour without a Secret Service stays as it is.
  await start('no Secret Service', {
    display,
    command: () => [probe],
    context: { expect: 'no store', title: text('boot.failed.title') },
  });
} finally {
  await display.stop();
  server.closeAllConnections?.();
  await new Promise((resolve) => server.close(resolve));
}
console.log(`first run: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
