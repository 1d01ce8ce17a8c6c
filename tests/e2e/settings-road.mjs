#!/usr/bin/env node
// Settings and the profile in the real window of a dev build, against the platform stand-in on the
// build's own loopback port: the games found in the run's home folder, diagnostics reaching the stand-in,
// a profile edit (nickname, bio, then a PNG and a JPEG chosen through the editor's picture button and the
// web view's file chooser, each stored by the stand-in as a lossy WebP that libwebp's own tools read), a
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
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { startPlatform } from '../../tools/dev-platform/platform.mjs';
import { IVANKA_ID } from '../../tools/dev-platform/data/accounts.mjs';
import { account } from '../../tools/dev-platform/routes/api/world.mjs';
import { launcherTexts, profileEditorTexts } from './launcher-texts.mjs';
import { createTally, installOpener, installSteam, keyringWrapper, roadArguments, startStep } from './road-kit.mjs';
import { privateHome, readResults, startDisplay } from './window-harness.mjs';

const { buildDir, port, shotsDir } = roadArguments('settings-road.mjs');
const probe = path.resolve(buildDir, 'velka-launcher-probe');
const guardMs = 150_000;
const tally = createTally();
const origin = `http://127.0.0.1:${port}`;

const profile = { displayName: 'Nova Ivanka', bio: 'Rust at night, Minecraft on Sundays.' };
const signInPage = new RegExp(`^${origin}(/en|/es)?/launcher/authorize\\?`);
const signInCount = (opened) => opened().filter((uri) => signInPage.test(uri)).length;
const AVATAR_PREFIX = 'data:image/webp;base64,';

// What libwebp's own tools (Debian's webp package) read in an avatar data URL: a lossy ("VP8 ") picture of
// 256 x 256 that decodes whole.
function webpFacts(avatar, file) {
  if (typeof avatar !== 'string' || !avatar.startsWith(AVATAR_PREFIX) || avatar.length > 87_407) {
    return { ok: false, detail: `not an avatar data URL within the limit: ${String(avatar).slice(0, 40)} (${avatar?.length})` };
  }
  writeFileSync(file, Buffer.from(avatar.slice(AVATAR_PREFIX.length), 'base64'));
  const info = spawnSync('webpinfo', [file], { encoding: 'utf8' });
  const decoded = spawnSync('dwebp', [file, '-pam', '-o', '/dev/null'], { encoding: 'utf8' });
  const infoText = `${info.stdout}${info.stderr}`;
  const decodeText = `${decoded.stdout}${decoded.stderr}`;
  const ok = info.status === 0 && /Chunk VP8 {2}at offset/.test(infoText) && !/VP8L/.test(infoText) &&
    /Width: 256\b/.test(infoText) && /Height: 256\b/.test(infoText) && /Format: Lossy/.test(infoText) &&
    decoded.status === 0 && /Dimensions: 256 x 256\b.*Format: lossy/.test(decodeText);
  return { ok, detail: `${avatar.length} characters; ${infoText.replace(/\s+/g, ' ')} | ${decodeText.replace(/\s+/g, ' ')}` };
}

const pictures = [
  { kind: 'PNG', name: 'screenshot.png', size: '640x400', colours: '#2f8f6a-#f3e9a6' },
  { kind: 'JPEG', name: 'photo.jpg', size: '480x720', colours: '#1d3557-#e9c46a' },
];

const steps = [
  {
    step: 'settings',
    lang: 'en_US.UTF-8',
    shots: ['settings-en.png', 'profile-saved.png', 'settings-uk.png'],
    after({ platform, opened }) {
      tally.report('settings', 'the sign-in page went to the system browser', signInCount(opened) === 1, opened().join(' '));
      const user = account(platform, IVANKA_ID)?.user ?? {};
      tally.report('settings', 'the stand-in stored the nickname and the bio',
        user.displayName === profile.displayName && user.bio === profile.bio, JSON.stringify({ ...user, avatarDataUrl: undefined }));
      // What each save sent, in order; the stand-in keeps the last.
      const sent = platform.log
        .filter((entry) => entry.method === 'PATCH' && entry.path === '/v1/me')
        .map((entry) => JSON.parse(entry.body).avatarDataUrl)
        .filter((avatar) => avatar !== undefined);
      tally.report('settings', 'one picture per save reached the stand-in, and it keeps the last',
        sent.length === pictures.length && new Set(sent).size === sent.length && user.avatarDataUrl === sent.at(-1),
        sent.map((avatar) => String(avatar).slice(0, 40)).join(' '));
      pictures.forEach((picture, i) => {
        const facts = webpFacts(sent[i], path.join(home.root, `avatar-${i}.webp`));
        tally.report('settings', `the ${picture.kind} is stored as a WebP data URL within the account limit that libwebp decodes to a 256 × 256 lossy picture`,
          facts.ok, facts.detail);
      });
      const choosers = readResults(path.join(home.root, 'settings.jsonl')).filter((line) => line.event === 'file-chooser');
      tally.report('settings', 'each picture went through the web view\'s file chooser, offered JPEG, PNG and WebP',
        choosers.length === pictures.length &&
          choosers.every((c, i) => c.files[0] === pictures[i].path && c.mimeTypes.join() === 'image/jpeg,image/png,image/webp'),
        JSON.stringify(choosers));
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
  // Two pictures a person might have: a PNG screenshot and a JPEG photo, neither of them square.
  const picturesDir = path.join(home.env.HOME, 'Pictures');
  mkdirSync(picturesDir);
  for (const picture of pictures) {
    picture.path = path.join(picturesDir, picture.name);
    execFileSync('convert', ['-size', picture.size, `gradient:${picture.colours}`, '-fill', '#c0392b', '-draw', 'circle 320,200 320,90', picture.path]);
  }
  const wrapper = keyringWrapper(home, probe);
  const context = {
    texts: launcherTexts(),
    version: '0.1.3',
    steamPath,
    games: ['Steam: found', 'Rust: installed', 'CS2: not installed', 'Minecraft: installed'],
    profile,
    editor: profileEditorTexts('en', ['photo']),
    pictures,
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
