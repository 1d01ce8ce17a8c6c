#!/usr/bin/env node
// Settings and the profile in the real window of a dev build, against the platform stand-in on the
// build's own loopback port: the games found in the run's home folder, diagnostics reaching the stand-in,
// a profile edit (nickname, bio and a PNG chosen through the file input) stored by the stand-in, a
// language switch that every text follows and that survives a restart, and sign-out from Settings that
// the next start remembers.
//
//   node tests/e2e/settings-road.mjs --build <dev build dir> --port <the build's stand-in port> [--shots <dir>]
//
// The steps run in order, one launcher start each (see scenarios/settings.js); each entry of `steps`
// below names its scenario step, its system language, its screenshots and what the runner checks on
// the stand-in afterwards, so a new step is one more entry.
//
// Prints one line per check and a last line "settings road: P passed, F failed"; exits 1 on any failure.
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { startPlatform } from '../../tools/dev-platform/platform.mjs';
import { IVANKA_ID } from '../../tools/dev-platform/data/accounts.mjs';
import { account } from '../../tools/dev-platform/routes/api/world.mjs';
import { launcherTexts } from './launcher-texts.mjs';
import { createTally, installOpener, installSteam, keyringWrapper, roadArguments, startStep } from './road-kit.mjs';
import { here, privateHome, startDisplay } from './window-harness.mjs';

const { buildDir, port, shotsDir } = roadArguments('settings-road.mjs');
const probe = path.resolve(buildDir, 'velka-launcher-probe');
const guardMs = 150_000;
const tally = createTally();
const origin = `http://127.0.0.1:${port}`;

// Texts of the profile editor's own table in one language.
function profileEditorTexts(locale, keys) {
  const source = readFileSync(path.join(here, '../../ui/shared/profile/profileEditorTexts.ts'), 'utf8');
  const table = source.slice(source.indexOf(`  ${locale}: {`));
  return Object.fromEntries(
    keys.map((key) => [key, JSON.parse(new RegExp(`^ {4}${key}: ("(?:[^"\\\\]|\\\\.)*"),$`, 'm').exec(table)[1])]),
  );
}

const profile = { displayName: 'Nova Ivanka', bio: 'Rust at night, Minecraft on Sundays.' };
const signInPage = new RegExp(`^${origin}(/en|/es)?/launcher/authorize\\?`);
const signInCount = (opened) => opened().filter((uri) => signInPage.test(uri)).length;

const steps = [
  {
    step: 'settings',
    lang: 'en_US.UTF-8',
    shots: ['settings-en.png', 'profile-saved.png', 'settings-uk.png'],
    after({ platform, opened, checks }) {
      tally.report('settings', 'the sign-in page went to the system browser', signInCount(opened) === 1, opened().join(' '));
      const user = account(platform, IVANKA_ID)?.user ?? {};
      tally.report('settings', 'the stand-in stored the nickname and the bio',
        user.displayName === profile.displayName && user.bio === profile.bio, JSON.stringify({ ...user, avatarDataUrl: undefined }));
      const avatar = user.avatarDataUrl ?? null;
      if (checks.some((check) => check.name === 'this web view writes WebP')) {
        tally.report('settings', 'the stand-in stored the picture as a WebP data URL within the account limit',
          avatar?.startsWith('data:image/webp;base64,') && avatar.length <= 87_407, String(avatar).slice(0, 40));
      } else {
        tally.report('settings', 'the refused picture never reached the stand-in', avatar === null, String(avatar).slice(0, 40));
      }
    },
  },
  { step: 'restart', lang: 'en_US.UTF-8', shots: ['welcome-after-sign-out.png'] },
  {
    step: 'signedOut',
    lang: 'en_US.UTF-8',
    after({ opened }) {
      tally.report('signedOut', 'no further sign-in went to the browser', signInCount(opened) === 1, opened().join(' '));
    },
  },
];

if (shotsDir) mkdirSync(shotsDir, { recursive: true });
const { server, platform } = await startPlatform({ port });
const display = await startDisplay();
const home = privateHome();
try {
  Object.assign(platform.scenario, { signIn: 'auto' });
  const opened = installOpener(home);
  const steamPath = installSteam(home, ['rust']);
  mkdirSync(path.join(home.env.HOME, '.minecraft'));
  const wrapper = keyringWrapper(home, probe);
  const context = {
    texts: launcherTexts(),
    version: '0.1.3',
    steamPath,
    games: ['Steam: found', 'Rust: installed', 'CS2: not installed', 'Minecraft: installed'],
    profile,
    editor: profileEditorTexts('en', ['unsaved', 'photoError']),
    // the dev build carries no update endpoint
    updateNotice: 'settings.updatesNotConfigured',
  };
  for (const { step, lang, shots = [], after } of steps) {
    const { checks } = await startStep(step, {
      tally, display, home, wrapper, lang, guardMs, shotsDir, shots, scenario: 'settings.js', context,
    });
    after?.({ platform, opened, checks });
  }
} finally {
  await display.stop();
  server.closeAllConnections?.();
  await new Promise((resolve) => server.close(resolve));
  home.remove();
}
process.exit(tally.summary('settings road'));
