#!/usr/bin/env node
// Bad platform replies and dropped connections in the real window of a dev build. The build's own
// loopback port is taken by a fault-injecting proxy (fault-proxy.mjs) and the platform stand-in runs on
// another port behind it; sign-in pages and checkout pages on the web base go through the proxy too.
// The page (scenarios/fault-road.js) walks the screens and, at each case, pauses for this runner to arm
// the case's faults on the proxy; afterwards this side checks how often each request of a case reached
// the proxy (what the launcher sent) and the stand-in (what the platform did).
//
//   node tests/e2e/fault-road.mjs --build <dev build dir> --port <the build's stand-in port>
//
// Two launcher starts:
//   "screens"  sign-in; wrong-typed catalog refresh and news (with the saved copies), a wrong-shaped news
//              first load, wrong-typed history and products, non-list items and orders, resets before a
//              cart and a favourite request, resets after the stand-in answered a favourite and a cart
//              removal (the screen reads back what the platform did), a checkout whose reply is lost after
//              the platform created the order, payment tracking through an oversized poll reply and a 429 with Retry-After, a reset
//              before a profile save, a save whose reply is lost while the account cannot be read, saves the
//              stand-in made whose reply is cut before or after its headers, a 500, 502 or 503, or wrong-shaped
//              (the editor, the sidebar and the hero show the save), saves answered well whose account read
//              after them answers 500 or 429 (the save shows everywhere, also after leaving the profile), and a
//              wrong-shaped account record after a save (sent as the nickname alone)
//   "account"  a wrong-shaped account record and platform information at start
//
// Prints one line per check and a last line "fault road: P passed, F failed"; exits 1 on any failure.
import path from 'node:path';
import { startPlatform } from '../../tools/dev-platform/platform.mjs';
import { setOrderStatus } from '../../tools/dev-platform/routes/api/orders.mjs';
import { startFaultProxy } from './fault-proxy.mjs';
import { englishNativeErrorTexts, launcherTexts, profileEditorTexts } from './launcher-texts.mjs';
import { createTally, installOpener, keyringWrapper, roadArguments, startStep } from './road-kit.mjs';
import { delay, privateHome, startDisplay } from './window-harness.mjs';

const { buildDir, port } = roadArguments('fault-road.mjs');
const probe = path.resolve(buildDir, 'velka-launcher-probe');
const guardMs = 180_000;
const tally = createTally();

// Wrong-typed copies of the stand-in's records: each named field turns into a text that reads as nothing.
const wrongTyped = (record, fields) => ({ ...record, ...Object.fromEntries(fields.map((field) => [field, 'x'])) });
const eachWrongTyped = (fields) => (list) => (Array.isArray(list) ? list.map((entry) => wrongTyped(entry, fields)) : list);
const wrongTypedHistory = (history) => ({
  ...history,
  summary: wrongTyped(history.summary, ['peakPlayers', 'avgPlayers', 'uptimePct']),
  points: eachWrongTyped(['players'])(history.points),
});
// A list wrapped in an object, as a platform that changed its envelope would answer.
const wrapped = (list) => ({ data: list });

const POLL = /^\/v1\/me\/orders\/[^/]+$/;
const FAVORITE = /^\/v1\/me\/favorites\/[^/]+$/;
const CART_LINE = /^\/v1\/cart\/items\/[^/]+$/;
const RETRY_AFTER_S = 6;

// Profile saves the stand-in made whose reply the launcher never reads: [case, fault, nickname saved].
const LOST_PROFILE_REPLIES = [
  ['profile reply cut before its headers', { reset: 'after' }, 'Ivanka Cut'],
  ['profile reply cut after its headers', { reset: 'headers' }, 'Ivanka Halfway'],
  ['profile save answered 500 after the platform made it', { status: 500, forward: true }, 'Ivanka Five'],
  ['profile save answered 502 after the platform made it', { status: 502, forward: true }, 'Ivanka Gateway'],
  ['profile save answered 503 after the platform made it', { status: 503, forward: true }, 'Ivanka Busy'],
  ['profile save answered wrong-shaped after the platform made it', { body: () => ({ data: [] }) }, 'Ivanka Shapeless'],
];
// Nicknames of the saves that fail, and of the one after the failed account reads.
const NICKNAMES = ['Nova Ivanka', 'Ivanka Nova', 'Ivanka Prime'];
// Profile saves the platform made and answered, whose account read after them fails: [case, fault, nickname
// saved]. The reply is the account: it shows everywhere and stays after leaving the profile.
const FAILED_READ_BACKS = [
  ['profile saved, the account read after it answered 500', { status: 500 }, 'Ivanka Kept'],
  ['profile saved, the account read after it answered 429', { status: 429, retryAfter: 30 }, 'Ivanka Stays'],
];
// After a save of unknown outcome the account is read again, once (a GET may go out a second time on a
// fresh connection when its pooled one died before any reply byte).
const ACCOUNT_READ = { method: 'GET', path: '/v1/me', label: 'the account read again (GET /v1/me)', launcher: [1, 2], platform: [1, 2] };

// The cases in the order the page meets them. `faults` ([method, path, fault, times?]) are armed when the
// page pauses for the case, and the faults of the case before are dropped; a case that `keep`s them only
// runs its `after` on this side ({platform, rules, running}: what waits there waits while the start
// runs). `sent` says how often a request may reach the proxy (`launcher`: a count,
// or [least, most]) and the stand-in (`platform`) from the case's pause to the next one; `label` names a
// route given by patterns.
const cases = {
  screens: [
    { name: 'catalog refresh wrong-typed', faults: [['GET', '/v1/servers', { body: eachWrongTyped(['status', 'region']) }]] },
    { name: 'news refresh wrong-typed', faults: [['GET', '/v1/news', { body: eachWrongTyped(['publishedAt', 'title']) }]] },
    { name: 'news unavailable', faults: [['GET', '/v1/news', { status: 503 }]] },
    { name: 'news first load wrong-shaped', faults: [['GET', '/v1/news', { body: wrapped }]] },
    { name: 'recovered', faults: [] },
    {
      name: 'history and products wrong-typed',
      faults: [
        ['GET', /^\/v1\/servers\/[^/]+\/history$/, { body: wrongTypedHistory }],
        ['GET', '/v1/products', { body: eachWrongTyped(['priceCents']) }],
      ],
    },
    { name: 'recovered', faults: [] },
    {
      name: 'cart reset before forwarding',
      faults: [['PUT', '/v1/cart/items', { reset: 'before' }]],
      sent: [{ method: 'PUT', path: '/v1/cart/items', launcher: [1, 2], platform: 0 }],
    },
    {
      name: 'favourite reset before forwarding',
      faults: [['PUT', FAVORITE, { reset: 'before' }], ['DELETE', FAVORITE, { reset: 'before' }]],
      sent: [{ method: /^(PUT|DELETE)$/, path: FAVORITE, label: 'PUT or DELETE /v1/me/favorites/{id}', launcher: [1, 2], platform: 0 }],
    },
    {
      // The client may try a reset request again on a fresh connection: every try is reset after the
      // stand-in did the work.
      name: 'favourite reply lost after the platform made it',
      faults: [['PUT', FAVORITE, { reset: 'after' }]],
      sent: [{ method: 'PUT', path: FAVORITE, label: 'PUT /v1/me/favorites/{id}', launcher: [1, 2], platform: [1, 2] }],
    },
    { name: 'items not a list', faults: [['GET', '/v1/me/entitlements', { body: wrapped }]] },
    { name: 'recovered', faults: [] },
    { name: 'orders not a list', faults: [['GET', '/v1/me/orders', { body: wrapped }]] },
    { name: 'recovered', faults: [] },
    {
      name: 'cart removal reply lost after the line was removed',
      faults: [['DELETE', CART_LINE, { reset: 'after' }]],
      sent: [{ method: 'DELETE', path: CART_LINE, label: 'DELETE /v1/cart/items/{id}', launcher: [1, 2], platform: [1, 2] }],
    },
    {
      name: 'checkout reply lost after the order was made',
      faults: [['POST', '/v1/checkout', { reset: 'after' }]],
      sent: [{ method: 'POST', path: '/v1/checkout', launcher: 1, platform: 1 }],
    },
    {
      name: 'payment polls oversized, then refused for a while',
      faults: [
        ['GET', POLL, { oversized: true }, 1],
        ['GET', POLL, { status: 429, retryAfter: RETRY_AFTER_S }, 1],
      ],
      sent: [{ method: 'POST', path: '/v1/checkout', launcher: 1, platform: 1 }],
    },
    {
      // Once the 429 went out, the order is paid as the provider would report it.
      name: 'order paid after the refused poll',
      keep: true,
      after: async ({ platform, rules, running }) => {
        const refused = rules.find((rule) => rule.fault.status === 429);
        while (refused.left > 0 && running()) await delay(100);
        const order = proxy.arrivals('GET', POLL).at(-1);
        if (order) setOrderStatus(platform, order.path.split('/').at(-1), 'paid');
        return refused.left === 0 && Boolean(order);
      },
    },
    {
      name: 'profile reset before forwarding',
      faults: [['PATCH', '/v1/me', { reset: 'before' }]],
      sent: [{ method: 'PATCH', path: '/v1/me', launcher: 1, platform: 0 }, ACCOUNT_READ],
    },
    {
      name: 'profile reply lost and the account unreadable',
      faults: [['PATCH', '/v1/me', { reset: 'after' }], ['GET', '/v1/me', { status: 503 }, 1]],
      sent: [{ method: 'PATCH', path: '/v1/me', launcher: 1, platform: 1 }, { ...ACCOUNT_READ, platform: 0 }],
    },
    ...LOST_PROFILE_REPLIES.map(([name, fault]) => ({
      name,
      faults: [['PATCH', '/v1/me', fault]],
      sent: [{ method: 'PATCH', path: '/v1/me', launcher: 1, platform: 1 }, ACCOUNT_READ],
    })),
    ...FAILED_READ_BACKS.map(([name, fault]) => ({
      name,
      faults: [['GET', '/v1/me', fault, 1]],
      sent: [
        { method: 'PATCH', path: '/v1/me', launcher: 1, platform: 1 },
        { method: 'GET', path: '/v1/me', label: 'the account read after the save (GET /v1/me)', launcher: 1, platform: 0 },
      ],
    })),
    {
      // The save after them changes the nickname alone, worked out against the account the last save answered.
      name: 'account re-read wrong-shaped after a save',
      faults: [['GET', '/v1/me', { body: () => ({ data: [] }) }]],
      sent: [{ method: 'PATCH', path: '/v1/me', launcher: 1, platform: 1 }],
      body: ['PATCH', '/v1/me', { displayName: NICKNAMES[2] }],
    },
    { name: 'recovered', faults: [] },
  ],
  account: [{ name: 'recovered', faults: [] }],
};

// Faults armed at the launcher's start, before the page exists.
const atStart = {
  account: [
    ['GET', '/v1/me', { body: () => ({ data: [] }) }],
    ['GET', '/v1/platform', { body: () => [] }, 1],
  ],
};

const within = (count, expected) =>
  Array.isArray(expected) ? count >= expected[0] && count <= expected[1] : count === expected;
const sameRoute = (method, path, entry) =>
  (typeof method === 'string' ? entry.method === method : method.test(entry.method)) &&
  (typeof path === 'string' ? entry.path === path : path.test(entry.path));

const { server, platform } = await startPlatform({ port: 0 });
const proxy = await startFaultProxy({ port, target: platform.origin });
// Links the stand-in hands out (checkout pages) name the origin the launcher was built for.
platform.origin = proxy.origin;
const display = await startDisplay();
const home = privateHome();
try {
  Object.assign(platform.scenario, { signIn: 'auto' });
  installOpener(home);
  const wrapper = keyringWrapper(home, probe);
  const texts = launcherTexts().en;
  const nativeTexts = englishNativeErrorTexts();
  for (const step of ['screens', 'account']) {
    // Each case's window: from its arming to the next case's, on the proxy's and the stand-in's clocks.
    const windows = [];
    const armedAt = () => ({ proxy: proxy.arrivals().length, platform: platform.log.length });
    const arm = (faults) => faults.map(([method, faultPath, fault, times]) => proxy.arm({ method, path: faultPath, fault, times }));
    proxy.clear();
    const stepFrom = armedAt();
    arm(atStart[step] ?? []);
    const actions = cases[step].map((entry) => async (running) => {
      if (!entry.keep) proxy.clear();
      const rules = entry.keep ? windows.at(-1).rules : arm(entry.faults);
      const window = { entry, from: armedAt(), rules };
      windows.push(window);
      if (entry.after) window.afterOk = await entry.after({ platform, rules, running });
    });
    await startStep(step, {
      tally, display, home, wrapper, lang: 'en_US.UTF-8', guardMs, scenario: 'fault-road.js', actions,
      context: {
        cases: cases[step].map((entry) => entry.name),
        texts: {
          invalid: nativeTexts.bad_response,
          noConnection: texts['error.noConnection'],
          stale: texts['view.stale'],
          retry: texts['common.retry'],
          signOut: texts['common.signOut'],
          guest: texts['welcome.guest'],
          newsEmpty: texts['news.empty'],
          itemsEmpty: texts['items.empty'],
          historyEmpty: texts['purchases.historyEmpty'],
          openPayment: texts['purchases.openPayment'],
          savedNews: texts['news.saved'].split('(')[0],
          favoriteError: texts['favorites.error'],
          removeFailed: texts['purchases.removeFailed'],
          paid: texts['payment.paid'],
          testMode: texts['payment.testMode'],
        },
        origin: proxy.origin,
        server: 'Velka Rust | Main',
        product: 'Starter kit',
        favorite: 'Velka Rust | 2x Duo',
        blockedTitle: 'Knight rank for 30 days',
        chatTag: '7eed6109-55f1-40bc-966a-c35d8fd82058',
        nicknames: NICKNAMES,
        lostProfileSaves: LOST_PROFILE_REPLIES.map(([name, , nickname]) => [name, nickname]),
        failedReadBacks: FAILED_READ_BACKS.map(([name, , nickname]) => [name, nickname]),
        editor: profileEditorTexts('en', ['saved', 'ready', 'unsaved']),
      },
    });
    proxy.clear();
    for (const [index, window] of windows.entries()) {
      const to = windows[index + 1]?.from ?? armedAt();
      const sentTo = (where, entry) => where === 'proxy'
        ? proxy.arrivals().slice(window.from.proxy, to.proxy).filter((a) => sameRoute(entry.method, entry.path, a))
        : platform.log.slice(window.from.platform, to.platform).filter((a) => sameRoute(entry.method, entry.path, a));
      for (const expected of window.entry.sent ?? []) {
        const route = expected.label ?? `${expected.method} ${expected.path}`;
        const launcher = sentTo('proxy', expected);
        tally.report(step, `${window.entry.name}: the launcher sent ${route} ${JSON.stringify(expected.launcher)} time(s)`,
          within(launcher.length, expected.launcher), launcher.map((a) => `${a.method} ${a.path} @${a.at}`).join(', '));
        const reached = sentTo('platform', expected);
        console.log(`# ${window.entry.name}: ${route} sent ${launcher.length} time(s), reached the platform ${reached.length} time(s)`);
        tally.report(step, `${window.entry.name}: ${route} reached the platform ${expected.platform} time(s)`,
          within(reached.length, expected.platform), `${reached.length}`);
      }
      if (window.entry.body) {
        const [method, bodyPath, expected] = window.entry.body;
        const bodies = proxy.arrivals().slice(window.from.proxy, to.proxy)
          .filter((a) => sameRoute(method, bodyPath, a)).map((a) => a.body);
        const same = (body) => { try { return JSON.stringify(JSON.parse(body)) === JSON.stringify(expected); } catch { return false; } };
        tally.report(step, `${window.entry.name}: ${method} ${bodyPath} asked for ${JSON.stringify(expected)} alone`,
          bodies.length > 0 && bodies.every(same), bodies.join(', '));
      }
      if (window.entry.after) tally.report(step, `${window.entry.name}: the runner's part ran`, window.afterOk, '');
    }
    // What a whole start shows: the platform information asked again after the wrong-shaped one at start;
    // the polls around the 429.
    if (step === 'account') {
      const platformReads = platform.log.slice(stepFrom.platform).filter((entry) => entry.path === '/v1/platform').length;
      tally.report(step, 'a failed platform-information read is asked again', platformReads >= 2, `${platformReads} reads`);
    } else {
      const polls = proxy.arrivals('GET', POLL);
      const refusedAt = polls.findIndex((a) => a.rule?.fault.status === 429);
      const gap = refusedAt >= 0 && polls[refusedAt + 1] ? polls[refusedAt + 1].at - polls[refusedAt].at : null;
      console.log(`# the poll after the 429 came ${gap} ms after it`);
      tally.report(step, `the poll after a 429 waits its Retry-After of ${RETRY_AFTER_S} s`,
        gap !== null && gap >= RETRY_AFTER_S * 1000 - 50, `${gap} ms; polls at ${polls.map((a) => a.at).join(', ')}`);
    }
  }
} finally {
  await display.stop();
  await proxy.stop();
  server.closeAllConnections?.();
  await new Promise((resolve) => server.close(resolve));
  home.remove();
}
process.exit(tally.summary('fault road'));
