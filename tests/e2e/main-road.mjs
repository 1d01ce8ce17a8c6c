#!/usr/bin/env node
// The main road in the real window of a dev build, against the platform stand-in on the build's own
// loopback port: sign-in through the system browser, the catalog with live latencies, filter and search,
// a favourite, Play, the news; then a restart that finds the session in the secret store, and the news in
// the other languages; then purchases paid, failed and expired on the stand-in's checkout page
// (purchases-road.mjs).
//
//   node tests/e2e/main-road.mjs --build <dev build dir> --port <the build's stand-in port> [--shots <dir>]
//
// The system browser and Steam are one small handler script, made the default for http and steam URIs
// through a private XDG configuration: it records every URI and follows an http one with curl, the way
// a browser follows the sign-in page's redirect back to the launcher. Every launcher start runs under a
// private D-Bus session with an unlocked gnome-keyring whose files stay in the run's private home, so a
// later start sees what an earlier one stored. A last start has the platform forget the session while
// the launcher runs: Play meets the 401 and must bring the window back to the welcome gate. With --shots
// the window is photographed at the scenario's points (catalog with latencies, launch result, news per
// language).
//
// Prints one line per check and a last line "main road: P passed, F failed"; exits 1 on any failure.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { startPlatform } from '../../tools/dev-platform/platform.mjs';
import { purchasesRoad } from './purchases-road.mjs';
import { createTally, installOpener, installSteam, keyringWrapper, roadArguments, startStep } from './road-kit.mjs';
import { privateHome, startDisplay } from './window-harness.mjs';

const { buildDir, port, shotsDir } = roadArguments('main-road.mjs');
const probe = path.resolve(buildDir, 'velka-launcher-probe');
const guardMs = 120_000;
const tally = createTally();
const report = tally.report;

// One launcher start with a step of the main-road scenario.
const start = (step, { locale, lang, shots = [], actions = [], extra = {}, display, home, wrapper, script = 'main-road.js' }) =>
  startStep(step, {
    tally, display, home, wrapper, lang, guardMs, shotsDir, shots, actions,
    scenario: script,
    context: { locale, ...extra },
  });

if (shotsDir) mkdirSync(shotsDir, { recursive: true });
const { server, platform } = await startPlatform({ port });
const display = await startDisplay();
const home = privateHome();
try {
  Object.assign(platform.scenario, { signIn: 'auto' });
  const opened = installOpener(home);
  installSteam(home);
  const wrapper = keyringWrapper(home, probe);
  const origin = `http://127.0.0.1:${port}`;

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

  await purchasesRoad({ start, report, opened, origin, home, startOptions: { display, home, wrapper, locale: 'en', lang: 'en_US.UTF-8' } });

  // The platform stops knowing the stored session while the launcher runs: Play meets the 401 first.
  await start('session-end', {
    display,
    home,
    wrapper,
    locale: 'en',
    lang: 'en_US.UTF-8',
    actions: [() => platform.state.tokens?.clear()],
    extra: { play: 'Velka Rust | Main', endedNotice: 'Your session has ended. Please sign in again.' },
  });
} finally {
  await display.stop();
  server.closeAllConnections?.();
  await new Promise((resolve) => server.close(resolve));
  home.remove();
}
process.exit(tally.summary('main road'));
