// Window tests of the credential store that cannot answer: the real launcher, with a display, under a
// private D-Bus session whose Secret Service is either a gnome-keyring with a locked login collection
// (unlocking it would prompt) or a service that owns the name and never answers any call. The commands
// that need the session token must answer within a fixed bound, and closing the window must end the
// process promptly with the window state written. A locked keyring gets exactly one prompt, at start-up;
// the test answers it (as the user would, by typing the password) and the store then becomes readable.
// Prints the time from the window's close to the process's end.
import { spawnSync } from 'node:child_process';
import { chmodSync, existsSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { delay, launcherEnv, privateHome, probeScript, readResults, startDisplay, startLauncher } from './window-harness.mjs';

const identifier = 'com.tamrahallorine.velka.launcher';
const keyringPassword = 'velka-window-keyring';
// Every command's answer: several times the credential store's own call limit (5 s), far below the
// minute an unanswered prompt would hold a command.
const boundMs = 20_000;
// From the window's close to the process's end.
const exitBoundMs = 10_000;

// The login collection is made in a first session whose daemon runs in the foreground, so that it is surely
// gone before the launcher's session starts one that never unlocks it.
function makeLockedKeyring(home) {
  const env = { PATH: process.env.PATH, ...home.env, KEYRING_PASSWORD: keyringPassword };
  const made = spawnSync('dbus-run-session', ['--', 'sh', '-c', `
    printf %s "$KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets --foreground >/dev/null 2>&1 &
    daemon=$!
    for _ in $(seq 1 200); do
      [ -f "$XDG_DATA_HOME/keyrings/login.keyring" ] && break
      sleep 0.05
    done
    kill "$daemon"
    wait "$daemon" || true`], { env, encoding: 'utf8' });
  return existsSync(path.join(home.env.XDG_DATA_HOME, 'keyrings', 'login.keyring')) ? null : made.stderr || 'no keyring';
}

function wrapper(home, body) {
  const file = path.join(home.root, 'with-secret-service.sh');
  writeFileSync(file, `#!/bin/sh\n${body}\n`);
  chmodSync(file, 0o755);
  return file;
}

const silentSecretService = (probe, buildDir) =>
  `exec dbus-run-session -- '${path.join(buildDir, 'silent-secret-service')}' '${probe}'`;

const kinds = [
  {
    name: 'locked keyring',
    prepare: makeLockedKeyring,
    command: (probe) => `exec dbus-run-session -- sh -c 'gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1; exec "$0"' '${probe}'`,
    unlockAtPrompt: true,
  },
  {
    name: 'silent Secret Service',
    prepare: () => null,
    command: silentSecretService,
  },
  {
    name: 'silent Secret Service, closed while a call waits',
    prepare: () => null,
    command: silentSecretService,
    closeWhileWaiting: true,
  },
];

const promptTitle = '^Unlock Login Keyring$';
const x11 = (display, ...args) =>
  spawnSync('xdotool', args, { env: { PATH: process.env.PATH, DISPLAY: display.display }, encoding: 'utf8' });

// Every keyring prompt window that appears while the launcher runs, by X window id. With `resultsFile`, the
// user answers the prompt (types the keyring's password) once the scenario asks for it.
async function watchPrompts(display, run, resultsFile) {
  const seen = new Set();
  let ended = false;
  run.exited.then(() => (ended = true));
  let answered = resultsFile === null;
  while (!ended) {
    const ids = x11(display, 'search', '--onlyvisible', '--name', promptTitle).stdout.split('\n').filter(Boolean);
    for (const id of ids) seen.add(id);
    const asked = !answered && readResults(resultsFile).filter((line) => line.event === 'rendered').length >= 2;
    if (asked && ids.length > 0) {
      x11(display, 'windowfocus', '--sync', ids[0]);
      x11(display, 'type', '--delay', '20', keyringPassword);
      x11(display, 'key', 'Return');
      answered = true;
    }
    await delay(100);
  }
  return seen;
}

export async function credentialStoreScenarios(probe, buildDir, guardMs, reportAs) {
  const figures = [];
  for (const kind of kinds) {
    const report = (name, ok, detail) => reportAs(kind.name, name, ok, detail);
    const display = await startDisplay();
    const home = privateHome();
    try {
      const unprepared = kind.prepare(home);
      report('the Secret Service is set up', unprepared === null, unprepared ?? '');
      const scriptFile = path.join(home.root, 'probe.js');
      const resultsFile = path.join(home.root, 'results.jsonl');
      writeFileSync(scriptFile, probeScript('credentials.js'));
      const env = launcherEnv(display.display, home, {
        VELKA_PROBE_SCRIPT: scriptFile,
        VELKA_PROBE_RESULTS: resultsFile,
        VELKA_PROBE_CONTEXT: JSON.stringify({
          boundMs,
          closeWhileWaiting: kind.closeWhileWaiting === true,
          unlockAtPrompt: kind.unlockAtPrompt === true,
        }),
      });
      const run = startLauncher(wrapper(home, kind.command(probe, buildDir)), env, guardMs);
      const prompts = watchPrompts(display, run, kind.unlockAtPrompt ? resultsFile : null);
      const result = await run.exited;
      const seen = await prompts;
      if (kind.unlockAtPrompt) {
        report('one unlock prompt appears, at start-up', seen.size === 1, `${seen.size} prompt windows`);
      } else {
        report('no unlock prompt appears', seen.size === 0, `${seen.size} prompt windows`);
      }
      for (const line of readResults(resultsFile)) {
        for (const check of line.results ?? []) report(check.name, check.ok, check.detail);
      }
      const closedAt = readResults(resultsFile).find((line) => line.done)?.epochMs;
      const exitMs = closedAt !== undefined && !result.timedOut ? result.exitedAt - closedAt : null;
      figures.push(`${kind.name}: ${exitMs === null ? 'no exit' : `${exitMs} ms`}`);
      report('closing the window ends the process with exit code 0', !result.timedOut && result.code === 0,
        result.timedOut ? `no exit within ${guardMs} ms` : `code ${result.code} signal ${result.signal}\n${result.stderr}`);
      report(`the process ends within ${exitBoundMs} ms of the window's close`, exitMs !== null && exitMs <= exitBoundMs,
        `${exitMs} ms`);
      const stateFile = path.join(home.env.XDG_CONFIG_HOME, identifier, '.window-state.json');
      report('the window state is written', existsSync(stateFile), stateFile);
    } finally {
      await display.stop();
      home.remove();
    }
  }
  console.log(`# from the window's close to the process's end: ${figures.join('; ')}`);
}
