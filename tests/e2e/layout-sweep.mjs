#!/usr/bin/env node
// The layout of every screen and state the main and settings roads reach, in the real window of a dev
// build, in Ukrainian, English and Spanish, at the size the window opens with, at its minimum size and
// filling a 1920 x 1080 screen, against the platform stand-in on the build's own loopback port. One
// launcher start per language, each in a fresh private home (so the system language decides, and no
// window size is carried over): the scenario (scenarios/layout-sweep.js) goes through the states once at
// the opening size, asks for the next size and goes through them again. A state fails when the document
// scrolls, something runs out of its card or the window, focus is on no element after a screen change, a
// banner that just changed cannot be seen, or a message of the profile editor cannot be seen or is not
// beside the control it concerns (scenarios/layout-checks.js); and when a card of the catalog or the
// favourites, as the screen opens, has its link, a button or a text missing or unnamed in the window's
// accessibility tree (accessible-cards.mjs); and, in English at 900 x 600 and 1920 x 1080, when a text or
// control in view in any state has no object of its own, no name or not its description in that tree
// (accessible-screen.mjs).
//
//   node tests/e2e/layout-sweep.mjs --build <dev build dir> --port <the build's stand-in port> [--shots <dir>]
//
// This side plays the window's surroundings when the page asks: it lets the stand-in's sign-in page
// consent at once or wait, settles a payment on the checkout page as a person would, resizes the window,
// reads the window's accessibility tree as a screen reader does, and photographs each state into the
// shots folder (<build dir>/layout-sweep by default, emptied first): <language>-<size>-<nn>-<state>.png.
//
// Prints one line per check and a last line "layout sweep: P passed, F failed"; exits 1 on any failure.
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { startPlatform } from '../../tools/dev-platform/platform.mjs';
import { products } from '../../tools/dev-platform/data/products.mjs';
import { accessibleCardFaults, readAccessibleCards } from './accessible-cards.mjs';
import { accessibleScreenFaults, readAccessibleScreen } from './accessible-screen.mjs';
import { launcherTexts, profileEditorTexts } from './launcher-texts.mjs';
import { settleAsAPerson } from './purchases-road.mjs';
import { createTally, installOpener, installSteam, keyringWrapper, roadArguments, startStep, windowId } from './road-kit.mjs';
import { delay, privateHome, startDisplay } from './window-harness.mjs';

const { buildDir, port, shotsDir: shotsArgument } = roadArguments('layout-sweep.mjs');
const shotsDir = shotsArgument ?? path.resolve(buildDir, 'layout-sweep');
const probe = path.resolve(buildDir, 'velka-launcher-probe');
const guardMs = 300_000;
const tally = createTally();
const origin = `http://127.0.0.1:${port}`;

const LANGUAGES = [
  ['uk', 'uk_UA.UTF-8'],
  ['en', 'en_US.UTF-8'],
  ['es', 'es_ES.UTF-8'],
];
const SIZES = [
  { name: '1180x760', width: 1180, height: 760 },
  { name: '900x600', width: 900, height: 600 },
  { name: '1920x1080', width: 1920, height: 1080 },
];
// The whole screen read as a screen reader gets it, in every state: in one language at two sizes.
// Its language's start has more time: each reading of the tree takes a few seconds on a loaded machine.
const READ_SCREENS = { locale: 'en', sizes: ['900x600', '1920x1080'], guardMs: 900_000 };
// How long the tree may take to catch up with the page before what it lacks is a fault.
const TREE_CATCH_UP_MS = 20_000;

// A screen reader on the whole state: every text and control the page shows (sent along) is in the
// window's accessibility tree, named. The tree follows the page a moment later, so a reading that lacks
// something is taken again until it holds everything or the time is up. The page may send itself again
// when it changed while it was read; the last comparison is reported once it says it held still.
function readScreenAsks(report, home, display) {
  let last = null;
  return {
    readScreen: ({ where, heading, texts, controls }) => {
      const deadline = Date.now() + TREE_CATCH_UP_MS;
      let read;
      let faults;
      do {
        read = readAccessibleScreen(home, display, heading, Math.max(1, Math.ceil((deadline - Date.now()) / 1000)));
        faults = read.error ? [] : accessibleScreenFaults({ texts, controls }, read);
      } while (!read.error && faults.length > 0 && Date.now() < deadline);
      last = { where, read, faults, texts: texts.length, controls: controls.length };
    },
    screenRead: ({ where }) => {
      if (last?.where !== where) {
        report(`${where}: the window's whole accessibility tree was read`, false, 'no reading of this state');
        return;
      }
      const { read, faults, texts, controls } = last;
      report(`${where}: the window's whole accessibility tree can be read`, !read.error, read.error);
      if (!read.error) {
        report(`${where}: a screen reader gets all ${texts} texts and ${controls} controls in view`, faults.length === 0,
          `${faults.length} faults: ${faults.slice(0, 8).join('; ')}`);
      }
    },
  };
}

const title = (sku, locale) => products.find((product) => product.sku === sku).title[locale];

rmSync(shotsDir, { recursive: true, force: true });
mkdirSync(shotsDir, { recursive: true });
const texts = launcherTexts();
const { server, platform } = await startPlatform({ port });
const display = await startDisplay({ screen: '1920x1080' });
try {
  for (const [locale, lang] of LANGUAGES) {
    const home = privateHome();
    try {
      const opened = installOpener(home);
      installSteam(home);
      const wrapper = keyringWrapper(home, probe);
      const step = `sweep-${locale}`;
      let settled = 0;
      const asks = {
        signIn: ({ mode }) => {
          platform.scenario.signIn = mode;
        },
        resize: ({ width, height }) => {
          const resized = spawnSync('xdotool', ['windowsize', windowId(display.display) ?? '', String(width), String(height)], {
            env: { ...process.env, DISPLAY: display.display },
            encoding: 'utf8',
          });
          tally.report(step, `the window was resized to ${width} x ${height}`, resized.status === 0, resized.stderr);
        },
        // A screen reader on the screen's cards, as it opened: every card the page shows (sent along) is in
        // the window's accessibility tree with its link, buttons and texts named.
        readCards: ({ where, cards }) => {
          const read = readAccessibleCards(home, display.display, cards.length);
          tally.report(step, `${where}: the window's accessibility tree can be read`, !read.error, read.error);
          if (read.error) return;
          const faults = accessibleCardFaults(cards, read);
          tally.report(step, `${where}: a screen reader gets every card's link, buttons and texts`, faults.length === 0,
            `${faults.length} faults: ${faults.slice(0, 4).join('; ')}`);
        },
        ...readScreenAsks((name, ok, detail) => tally.report(step, name, ok, detail), home, display.display),
        // The person in the browser: the checkout page the launcher handed over, settled through its form.
        settle: async ({ outcome }, running) => {
          const checkout = () => opened().filter((uri) => uri.startsWith(`${origin}/checkout/`))[settled];
          while (!checkout() && running()) await delay(100);
          const uri = checkout();
          const result = uri ? await settleAsAPerson(uri, outcome) : { ok: false, detail: 'no checkout page reached the browser' };
          settled++;
          tally.report(step, `the checkout page settled payment ${settled} as ${outcome}`, result.ok, result.detail);
        },
      };
      platform.scenario.signIn = null;
      const started = Date.now();
      await startStep(step, {
        tally, display, home, wrapper, lang, guardMs: locale === READ_SCREENS.locale ? READ_SCREENS.guardMs : guardMs, shotsDir, asks,
        scenario: 'layout-sweep.js',
        context: {
          locale,
          texts: texts[locale],
          sizes: SIZES,
          readScreens: locale === READ_SCREENS.locale ? READ_SCREENS.sizes : [],
          server: 'Velka Rust | Main',
          product: title('RUST-MAIN-STARTER', locale),
          blocked: title('MC-SURVIVAL-KNIGHT-30', locale),
          editor: profileEditorTexts(locale, ['saved', 'photoError', 'photoLarge', 'nameError', 'reset']),
        },
      });
      console.log(`# ${locale}: ${Math.round((Date.now() - started) / 1000)} s`);
    } finally {
      home.remove();
    }
  }
} finally {
  await display.stop();
  server.closeAllConnections?.();
  await new Promise((resolve) => server.close(resolve));
}
console.log(`# screenshots: ${shotsDir}`);
process.exit(tally.summary('layout sweep'));
