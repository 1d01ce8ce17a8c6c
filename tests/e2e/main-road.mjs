#!/usr/bin/env node
// The main road in the real window of a dev build, against the platform stand-in on the build's own
// loopback port: sign-in through the system browser, the catalog with live latencies, filter and search,
// a favourite, Play, the news; then a restart that finds the session in the secret store, and the news in
// the other languages. Around them the server page (server-page-road.mjs): as a guest before the sign-in,
// signed in at the end, with the time of its first full render.
//
//   node tests/e2e/main-road.mjs --build <dev build dir> --port <the build's stand-in port> [--shots <dir>]
//
// The system browser and Steam are one small handler script, made the default for http and steam URIs
// through a private XDG configuration: it records every URI and follows an http one with curl, the way
// a browser follows the sign-in page's redirect back to the launcher. Every launcher start runs under a
// private D-Bus session with an unlocked gnome-keyring whose files stay in the run's private home, so a
// later start sees what an earlier one stored. With --shots the window is photographed at the scenario's
// points (catalog with latencies, launch result, news per language).
//
// Prints one line per check and a last line "main road: P passed, F failed"; exits 1 on any failure.
import { execFileSync, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { startPlatform } from '../../tools/dev-platform/platform.mjs';
import { serverPageAsGuest, serverPageSignedIn } from './server-page-road.mjs';
import { delay, launcherEnv, privateHome, probeScript, readResults, startDisplay, startLauncher } from './window-harness.mjs';

const argument = (name) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : undefined;
};
const buildDir = argument('--build');
const port = Number(argument('--port'));
const shotsDir = argument('--shots') ? path.resolve(argument('--shots')) : null;
if (!buildDir || !Number.isInteger(port) || port <= 0) {
  console.error('usage: main-road.mjs --build <dev build dir> --port <stand-in port> [--shots <dir>]');
  process.exit(2);
}
const probe = path.resolve(buildDir, 'velka-launcher-probe');
const guardMs = 120_000;

let passed = 0;
let failed = 0;
function report(step, name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'not ok'} - [${step}] ${name}${ok || !detail ? '' : `: ${detail}`}`);
}

// The browser and Steam stand-in: records the URI, follows http ones (redirects included, loopback only).
function installOpener(home) {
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
MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/steam;
`);
  writeFileSync(path.join(home.env.XDG_CONFIG_HOME, 'mimeapps.list'), `[Default Applications]
x-scheme-handler/http=velka-test-opener.desktop
x-scheme-handler/https=velka-test-opener.desktop
x-scheme-handler/steam=velka-test-opener.desktop
`);
  return () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []);
}

// Steam with Rust and CS2 installed, where the Linux launcher looks for it.
function installSteam(home) {
  const steamapps = path.join(home.env.HOME, '.steam', 'steam', 'steamapps');
  for (const [appId, folder] of [[252490, 'Rust'], [730, 'Counter-Strike Global Offensive']]) {
    mkdirSync(path.join(steamapps, 'common', folder), { recursive: true });
    writeFileSync(path.join(steamapps, `appmanifest_${appId}.acf`),
      `"AppState"\n{\n\t"appid"\t\t"${appId}"\n\t"StateFlags"\t\t"4"\n\t"installdir"\t\t"${folder}"\n}\n`);
  }
}

// Each start gets its own D-Bus session and keyring daemon; the keyring's files are in the private home.
function keyringWrapper(home) {
  const wrapper = path.join(home.root, 'with-keyring.sh');
  writeFileSync(wrapper, `#!/bin/sh
exec dbus-run-session -- sh -c 'printf %s velka-road | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$0"' '${probe}'
`);
  chmodSync(wrapper, 0o755);
  return wrapper;
}

function windowId(display) {
  const found = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^KELU Velka$'], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
  });
  return found.stdout.trim().split('\n')[0] || null;
}

// Runs one launcher start with the scenario step; takes the screenshots it asks for. Answers the probe's
// result lines.
async function start(step, { display, home, wrapper, locale, lang, shots = [], extra = {}, script = 'main-road.js' }) {
  const scriptFile = path.join(home.root, `${step}.js`);
  const resultsFile = path.join(home.root, `${step}.jsonl`);
  writeFileSync(scriptFile, probeScript(script));
  const env = launcherEnv(display.display, home, {
    LANG: lang,
    VELKA_PROBE_SCRIPT: scriptFile,
    VELKA_PROBE_RESULTS: resultsFile,
    VELKA_PROBE_CONTEXT: JSON.stringify({ step, locale, shots: shotsDir !== null && shots.length > 0, ...extra }),
  });
  const run = startLauncher(wrapper, env, guardMs);
  let ended = null;
  run.exited.then((result) => (ended = result));
  let taken = 0;
  while (!ended) {
    // The first "rendered" report is the page's first render; each later one asks for a screenshot.
    const asked = readResults(resultsFile).filter((line) => line.event === 'rendered').length - 1;
    if (asked > taken && taken < shots.length) {
      const window = windowId(display.display);
      const file = path.join(shotsDir, shots[taken]);
      if (window) execFileSync('import', ['-window', window, file], { env: { ...process.env, DISPLAY: display.display } });
      console.log(`# screenshot: ${file}`);
      taken++;
      spawnSync('xdotool', ['mousemove', '--window', window ?? '', '4', String(4 + (taken % 2))], {
        env: { ...process.env, DISPLAY: display.display },
      });
    }
    await delay(100);
  }
  const result = await run.exited;
  for (const line of readResults(resultsFile)) {
    for (const check of line.results ?? []) report(step, check.name, check.ok, check.detail);
  }
  report(step, 'the window closes and the process ends with exit code 0', !result.timedOut && result.code === 0,
    result.timedOut ? `no exit within ${guardMs} ms` : `code ${result.code} signal ${result.signal}\n${result.stderr}`);
  return readResults(resultsFile);
}

if (shotsDir) mkdirSync(shotsDir, { recursive: true });
const { server, platform } = await startPlatform({ port });
const display = await startDisplay();
const home = privateHome();
try {
  Object.assign(platform.scenario, { signIn: 'auto' });
  const opened = installOpener(home);
  installSteam(home);
  const wrapper = keyringWrapper(home);
  const origin = `http://127.0.0.1:${port}`;

  await serverPageAsGuest({ start, platform, opened, origin, report, base: { display, home, wrapper } });

  await start('road', {
    display,
    home,
    wrapper,
    locale: 'uk',
    lang: 'uk_UA.UTF-8',
    shots: ['catalog-latencies.png', 'launch-result.png', 'news-uk.png'],
    extra: {
      latencies: { 'Velka Rust | Main': 18, 'Northwind | Rust 3x Clans': 96, 'Velka CS2 | Retake': 12 },
      offline: 'Velka Rust | Build',
      minecraft: ['Velka Survival', 'Velka Skyblock', 'Kraina Craft'],
      search: { text: 'skyblock', finds: 'Velka Skyblock' },
      favorite: 'Velka Rust | 2x Duo',
      play: 'Velka Rust | Main',
      address: '127.0.0.1:28015',
    },
  });
  const uris = opened();
  report('road', 'the sign-in page went to the system browser',
    uris.some((uri) => uri.startsWith(`${origin}/launcher/authorize?`)), uris.join(' '));
  report('road', 'Play handed steam://connect/127.0.0.1:28015 to the opener',
    uris.includes('steam://connect/127.0.0.1:28015'), uris.join(' '));
  const log = platform.log ?? [];
  report('road', 'the favourite reached the platform',
    log.some((entry) => entry.method === 'PUT' && /^\/v1\/me\/favorites\/./.test(entry.path)), '');
  const signIns = uris.filter((uri) => uri.startsWith(`${origin}/launcher/authorize?`)).length;

  await start('restart', { display, home, wrapper, locale: 'en', lang: 'en_US.UTF-8', shots: ['news-en.png'] });
  await start('news', { display, home, wrapper, locale: 'es', lang: 'es_ES.UTF-8', shots: ['news-es.png'] });
  report('restart', 'no second sign-in went to the browser',
    opened().filter((uri) => uri.startsWith(`${origin}/launcher/authorize?`)).length === signIns, opened().join(' '));

  await serverPageSignedIn({ start, platform, report, base: { display, home, wrapper } });
} finally {
  await display.stop();
  server.closeAllConnections?.();
  await new Promise((resolve) => server.close(resolve));
  home.remove();
}
console.log(`main road: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
