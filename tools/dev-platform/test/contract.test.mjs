// Every endpoint the interface reads answers the interface's own record (its Zod schemas), in each
// language, for a guest and for both accounts; and the seeded world holds every case the screens have
// to show.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn, IVANKA_ID, MAREK_ID } from './harness.mjs';
import { contract, listOf, recordProblems } from './interface-contract.mjs';
import * as standInEnums from '../data/contract.mjs';

const standIn = useStandIn();

const RUST_MAIN = '8245f60a-1c3e-4284-b553-374f45068244';

const readEndpoints = [
  { path: '/v1/me', record: contract.CurrentUser },
  { path: '/v1/me/favorites', record: listOf(contract.ServerListItem) },
  { path: '/v1/me/launches', record: listOf(contract.RecentLaunch) },
  { path: '/v1/me/orders', record: listOf(contract.Order) },
  { path: '/v1/me/entitlements', record: listOf(contract.Entitlement) },
  { path: '/v1/me/news/unread', record: contract.NewsUnread },
  { path: '/v1/servers?sort=recommended', record: listOf(contract.ServerListItem), guest: true },
  { path: '/v1/servers/velka-rust-main', record: contract.ServerDetail, guest: true },
  { path: '/v1/servers/velka-rust-main/history?range=24h', record: contract.ServerHistory, guest: true },
  { path: '/v1/servers/velka-rust-main/history?range=7d', record: contract.ServerHistory, guest: true },
  { path: `/v1/products?server=${RUST_MAIN}`, record: listOf(contract.Product), guest: true },
  { path: '/v1/products', record: listOf(contract.Product), guest: true },
  { path: '/v1/cart', record: contract.Cart },
  { path: '/v1/news?limit=50', record: listOf(contract.NewsItem), guest: true },
  { path: '/v1/platform', record: contract.PlatformInfo, guest: true },
];

test('every read endpoint answers its record for both accounts, in every language', async () => {
  for (const userId of [IVANKA_ID, MAREK_ID]) {
    const token = standIn.tokenFor(userId);
    for (const locale of contract.locales) {
      for (const { path, record } of readEndpoints) {
        const reply = await standIn.request('GET', path, { token, locale });
        assert.equal(reply.status, 200, `${path} as ${userId} in ${locale}`);
        assert.deepEqual(recordProblems(reply.json, record), [], `${path} as ${userId} in ${locale}`);
      }
    }
  }
});

test('guest endpoints answer their records without a token', async () => {
  for (const { path, record } of readEndpoints.filter((e) => e.guest)) {
    const reply = await standIn.request('GET', path);
    assert.equal(reply.status, 200, path);
    assert.deepEqual(recordProblems(reply.json, record), [], path);
  }
});

test('every server page, history and product list of the catalog answers its record', async () => {
  const token = standIn.tokenFor();
  const list = (await standIn.request('GET', '/v1/servers', { token })).json;
  for (const server of list) {
    const detail = await standIn.request('GET', `/v1/servers/${server.slug}`, { token });
    assert.deepEqual(recordProblems(detail.json, contract.ServerDetail), [], server.slug);
    assert.ok(detail.json.upcomingWipes.length <= 8, server.slug);
    const history = await standIn.request('GET', `/v1/servers/${server.slug}/history`);
    assert.deepEqual(recordProblems(history.json, contract.ServerHistory), [], server.slug);
    const products = await standIn.request('GET', `/v1/products?server=${server.id}`);
    assert.deepEqual(recordProblems(products.json, listOf(contract.Product)), [], server.slug);
  }
});

test('every order of both accounts answers its record on its own page', async () => {
  for (const userId of [IVANKA_ID, MAREK_ID]) {
    const token = standIn.tokenFor(userId);
    for (const { id } of (await standIn.request('GET', '/v1/me/orders', { token })).json) {
      const reply = await standIn.request('GET', `/v1/me/orders/${id}`, { token });
      assert.equal(reply.status, 200, id);
      assert.deepEqual(recordProblems(reply.json, contract.Order), [], id);
    }
  }
});

// The cart, checkout, favourites and profile changes are checked along their flows (flows.test.mjs).
test('a reported launch answers its history record, and marking news seen answers no content', async () => {
  const token = standIn.tokenFor(MAREK_ID);
  const launch = { serverId: RUST_MAIN, outcome: 'client_missing', detail: 'steam' };
  const reported = await standIn.request('POST', '/v1/me/launches', { token, body: launch });
  assert.equal(reported.status, 201);
  assert.deepEqual(recordProblems(reported.json, contract.RecentLaunch), []);
  const seen = await standIn.request('POST', '/v1/me/news/seen', { token, body: {} });
  assert.deepEqual([seen.status, seen.text], [204, '']);
});

test('refusals answer the error record the interface reads', async () => {
  const token = standIn.tokenFor();
  const refusals = [
    ['GET', '/v1/me', {}],
    ['GET', '/v1/me', { token: 'not-a-token' }],
    ['GET', '/v1/servers/no-such-server', { token }],
    ['GET', '/v1/news?limit=0', {}],
    ['PATCH', '/v1/me', { token, body: { profileAccent: 'plaid' } }],
    ['PUT', '/v1/cart/items', { token, body: { productId: 'x', quantity: 0 } }],
    ['GET', '/v1/servers/00000000-0000-4000-8000-000000000000/launch', {}],
  ];
  for (const [method, path, options] of refusals) {
    const reply = await standIn.request(method, path, options);
    assert.ok(reply.status >= 400, `${method} ${path}`);
    assert.deepEqual(recordProblems(reply.json, contract.ApiErrorBody), [], `${method} ${path}`);
  }
});

test('the catalog shows every server state the cards know', async () => {
  const list = (await standIn.request('GET', '/v1/servers', { token: standIn.tokenFor() })).json;
  const cases = {
    live: (s) => s.status.source === 'live' && s.status.online && !s.status.stale && !s.maintenance?.active,
    stale: (s) => s.status.stale,
    offline: (s) => s.status.source === 'live' && !s.status.online && !s.maintenance,
    'never polled': (s) => s.status.source === 'none' && s.status.checkedAt === null,
    demo: (s) => s.isDemo && s.status.source === 'demo',
    'maintenance active': (s) => s.maintenance?.active === true,
    'maintenance planned': (s) => s.maintenance?.active === false && Date.parse(s.maintenance.from) > Date.now(),
    full: (s) => s.status.players !== null && s.status.players === s.status.maxPlayers && s.status.queued > 0,
    restricted: (s) => s.restricted !== undefined,
    partner: (s) => s.ownership === 'partner',
    'next wipe passed': (s) => s.wipeInfo?.nextAt != null && Date.parse(s.wipeInfo.nextAt) < Date.now(),
    'text only in another language': (s) => s.lang !== 'uk',
  };
  for (const [name, holds] of Object.entries(cases)) assert.ok(list.some(holds), name);
  for (const game of ['rust', 'cs2', 'minecraft']) assert.ok(list.some((s) => s.gameId === game), game);
});

test('the seeded account has an order in every status, items in every status and every kind of news', async () => {
  const token = standIn.tokenFor();
  const orders = (await standIn.request('GET', '/v1/me/orders', { token })).json;
  assert.deepEqual([...new Set(orders.map((o) => o.status))].sort(), [...contract.OrderStatus.options].sort());
  assert.ok(orders.some((o) => o.kind === 'donation' && o.items.length === 0));
  assert.ok(orders.every((o) => (o.checkoutUrl !== null) === (o.status === 'pending')));
  const items = (await standIn.request('GET', '/v1/me/entitlements', { token })).json;
  assert.deepEqual([...new Set(items.map((e) => e.status))].sort(), [...contract.EntitlementStatus.options].sort());
  const news = (await standIn.request('GET', '/v1/news?limit=50')).json;
  assert.deepEqual([...new Set(news.map((n) => n.kind))].sort(), [...contract.NewsKind.options].sort());
  assert.ok(news.some((n) => n.isDemo));
});

test('news come newest first, and the limit is honoured and bounded', async () => {
  const all = (await standIn.request('GET', '/v1/news?limit=50')).json;
  const times = all.map((n) => Date.parse(n.publishedAt));
  assert.deepEqual(times, [...times].sort((a, b) => b - a));
  assert.equal((await standIn.request('GET', '/v1/news?limit=2')).json.length, 2);
  for (const limit of ['0', '51', 'x', '2.5']) {
    const reply = await standIn.request('GET', `/v1/news?limit=${limit}`);
    assert.equal(reply.status, 400, limit);
    assert.ok(reply.json.error.details.fields.limit, limit);
  }
});

test('the record check reports what the interface rejects and the keys it does not know', () => {
  const problems = recordProblems(
    [{ count: 3, since: '2026-01-01T00:00:00Z', extra: 1 }, { count: '3', since: '2026-01-01T00:00:00Z' }],
    listOf(contract.NewsUnread),
  );
  assert.equal(problems.length, 1);
  assert.match(problems[0], /^\$\[1\]\.count: /);
  assert.deepEqual(recordProblems({ count: 3, since: '2026-01-01T00:00:00Z', extra: 1 }, contract.NewsUnread), [
    '$.extra: not in the record',
  ]);
});

test("the stand-in's own enumerations are the interface's", () => {
  const pairs = [
    ['LOCALES', contract.Locale],
    ['GAME_IDS', contract.GameId],
    ['REGIONS', contract.Region],
    ['ORDER_STATUSES', contract.OrderStatus],
    ['PAYMENT_METHODS', contract.PaymentMethod],
    ['SERVER_SORTS', contract.ServerSort],
    ['HISTORY_RANGES', contract.HistoryRange],
    ['PROFILE_ACCENTS', contract.ProfileAccent],
    ['RETURN_TO', contract.ReturnTo],
    ['LAUNCH_OUTCOMES', contract.LaunchRecord.shape.outcome],
  ];
  for (const [name, schema] of pairs) assert.deepEqual([...standInEnums[name]].sort(), [...schema.options].sort(), name);
  assert.deepEqual([standInEnums.CURRENCY], contract.Currency.options);
});
