// What the road tests share: a tally of checks, the system browser and Steam stand-in, a fake Steam
// installation in the private home, a keyring per launcher start, and running one launcher start with a
// scenario step (taking the screenshots the step asks for).
import { execFileSync, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { delay, exitDetail, launcherEnv, probeScript, readResults, startLauncher } from './window-harness.mjs';

// Command-line values of the runners: --build, --port and optional --shots.
export function roadArguments(usage) {
  const argument = (name) => {
    const i = process.argv.indexOf(name);
    return i > 0 ? process.argv[i + 1] : undefined;
  };
  const buildDir = argument('--build');
  const port = Number(argument('--port'));
  const shotsDir = argument('--shots') ? path.resolve(argument('--shots')) : null;
  if (!buildDir || !Number.isInteger(port) || port <= 0) {
    console.error(`usage: ${usage} --build <dev build dir> --port <stand-in port> [--shots <dir>]`);
    process.exit(2);
  }
  return { buildDir, port, shotsDir };
}

// One line per check ("ok - [step] name"), and the summary line the suite scripts read.
export function createTally() {
  let passed = 0;
  let failed = 0;
  return {
    report(step, name, ok, detail = '') {
      if (ok) passed++;
      else failed++;
      console.log(`${ok ? 'ok' : 'not ok'} - [${step}] ${name}${ok || !detail ? '' : `: ${detail}`}`);
    },
    get failed() {
      return failed;
    },
    summary(label) {
      console.log(`${label}: ${passed} passed, ${failed} failed`);
      return failed === 0 ? 0 : 1;
    },
  };
}

// The browser and Steam stand-in: records the URI, follows http ones (redirects included, loopback only).
// It is the system's handler of `schemes`. Answers a function that reads the URIs opened so far.
export function installOpener(home, schemes = ['http', 'https', 'steam']) {
  const log = path.join(home.root, 'opened.txt');
  const script = path.join(home.root, 'opener.sh');
  writeFileSync(script, `#!/bin/sh
printf '%s\\n' "$1" >>'${log}'
case "$1" in
  http://127.0.0.1:*) exec curl --silent --location --max-time 20 --noproxy '*' --output /dev/null "$1" ;;
esac
`);
  chmodSync(script, 0o755);
  const applications = path.join(home.env.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(path.join(applications, 'velka-test-opener.desktop'), `[Desktop Entry]
Type=Application
Name=Test opener
Exec=${script} %u
NoDisplay=true
MimeType=${schemes.map((scheme) => `x-scheme-handler/${scheme};`).join('')}
`);
  writeFileSync(path.join(home.env.XDG_CONFIG_HOME, 'mimeapps.list'), `[Default Applications]
${schemes.map((scheme) => `x-scheme-handler/${scheme}=velka-test-opener.desktop\n`).join('')}`);
  return () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []);
}

export const STEAM_GAMES = { rust: [252490, 'Rust'], cs2: [730, 'Counter-Strike Global Offensive'] };

// Steam with the given games installed, where the Linux launcher looks for it.
export function installSteam(home, games = ['rust', 'cs2']) {
  const steamapps = path.join(home.env.HOME, '.steam', 'steam', 'steamapps');
  mkdirSync(steamapps, { recursive: true });
  for (const game of games) {
    const [appId, folder] = STEAM_GAMES[game];
    mkdirSync(path.join(steamapps, 'common', folder), { recursive: true });
    writeFileSync(path.join(steamapps, `appmanifest_${appId}.acf`),
      `"AppState"\n{\n\t"appid"\t\t"${appId}"\n\t"StateFlags"\t\t"4"\n\t"installdir"\t\t"${folder}"\n}\n`);
  }
  return path.join(home.env.HOME, '.steam', 'steam');
}

// Each start gets its own D-Bus session and keyring daemon; the keyring's files are in the private home.
// The session's address is left in the home too (sessionBusFile), for a reader of the window's
// accessibility tree, which is reached through that session.
export const sessionBusFile = (home) => path.join(home.root, 'session-bus');
export function keyringWrapper(home, program) {
  const wrapper = path.join(home.root, 'with-keyring.sh');
  writeFileSync(wrapper, `#!/bin/sh
exec dbus-run-session -- sh -c 'printf %s "$DBUS_SESSION_BUS_ADDRESS" >"$1"; printf %s velka-road | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$0"' '${program}' '${sessionBusFile(home)}'
`);
  chmodSync(wrapper, 0o755);
  return wrapper;
}

export function windowId(display) {
  const found = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^KELU Velka$'], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
  });
  return found.stdout.trim().split('\n')[0] || null;
}

// Runs one launcher start with the scenario file's `step`; reports its checks and its exit, and answers
// the exit with the checks. With shotsDir, each later "rendered" report of the page asks for the next of
// `shots`; after them, for the next of `actions` (called with running). A report that carries its own `ask` names what it wants
// instead: {shot: file} a screenshot into shotsDir, {action: name, ...} a call of `asks[name](ask, running)`,
// where running() tells whether the start is still running (an action that waits for something waits no
// longer than that).
export async function startStep(step, options) {
  const { tally, display, home, wrapper, scenario, lang, guardMs, shotsDir = null, shots = [], actions = [], asks = {}, context = {} } =
    options;
  const scriptFile = path.join(home.root, `${step}.js`);
  const resultsFile = path.join(home.root, `${step}.jsonl`);
  writeFileSync(scriptFile, probeScript(scenario));
  const env = launcherEnv(display.display, home, {
    LANG: lang,
    VELKA_PROBE_SCRIPT: scriptFile,
    VELKA_PROBE_RESULTS: resultsFile,
    VELKA_PROBE_CONTEXT: JSON.stringify({ step, shots: shotsDir !== null && shots.length > 0, ...context }),
  });
  const run = startLauncher(wrapper, env, guardMs);
  let ended = null;
  run.exited.then((result) => (ended = result));
  const screenshot = (name) => {
    const file = path.join(shotsDir, name);
    const window = windowId(display.display);
    if (window) execFileSync('import', ['-window', window, file], { env: { ...process.env, DISPLAY: display.display } });
    console.log(`# screenshot: ${file}`);
  };
  let taken = 0;
  let positional = 0;
  while (!ended) {
    // The first "rendered" report is the page's first render; each later one asks for what its `ask`
    // names, or else for a screenshot, or once the screenshots are taken, for the next of `actions` (run
    // here, outside the window).
    const asked = readResults(resultsFile).filter((line) => line.event === 'rendered').slice(1);
    const ask = asked[taken]?.ask;
    if (asked.length > taken && (ask || positional < shots.length + actions.length)) {
      if (ask?.shot) {
        if (shotsDir) screenshot(ask.shot);
      } else if (ask?.action) {
        await asks[ask.action](ask, () => !ended);
      } else {
        if (positional < shots.length) screenshot(shots[positional]);
        else await actions[positional - shots.length](() => !ended);
        positional++;
      }
      taken++;
      spawnSync('xdotool', ['mousemove', '--window', windowId(display.display) ?? '', '4', String(4 + (taken % 2))], {
        env: { ...process.env, DISPLAY: display.display },
      });
    }
    await delay(100);
  }
  const result = await run.exited;
  const checks = readResults(resultsFile).flatMap((line) => line.results ?? []);
  for (const check of checks) tally.report(step, check.name, check.ok, check.detail);
  tally.report(step, 'the window closes and the process ends with exit code 0', !result.timedOut && result.code === 0,
    exitDetail(result, guardMs, resultsFile));
  return { ...result, checks };
}
