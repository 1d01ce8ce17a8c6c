// Every endpoint the interface reads answers its record, in each language, for a guest and for both
// accounts; and the seeded world holds every case the screens have to show.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn, IVANKA_ID, MAREK_ID } from './harness.mjs';
import * as shape from './shapes.mjs';
import { ORDER_STATUSES, ENTITLEMENT_STATUSES, NEWS_KINDS, LOCALES } from '../data/contract.mjs';

const standIn = useStandIn();

const RUST_MAIN = '8245f60a-1c3e-4284-b553-374f45068244';

const readEndpoints = [
  { path: '/v1/me', record: shape.CurrentUser },
  { path: '/v1/me/favorites', record: shape.listOf(shape.ServerListItem) },
  { path: '/v1/me/launches', record: shape.listOf(shape.RecentLaunch) },
  { path: '/v1/me/orders', record: shape.listOf(shape.Order) },
  { path: '/v1/me/entitlements', record: shape.listOf(shape.Entitlement) },
  { path: '/v1/me/news/unread', record: shape.NewsUnread },
  { path: '/v1/servers?sort=recommended', record: shape.listOf(shape.ServerListItem), guest: true },
  { path: '/v1/servers/velka-rust-main', record: shape.ServerDetail, guest: true },
  { path: '/v1/servers/velka-rust-main/history?range=24h', record: shape.ServerHistory, guest: true },
  { path: '/v1/servers/velka-rust-main/history?range=7d', record: shape.ServerHistory, guest: true },
  { path: `/v1/products?server=${RUST_MAIN}`, record: shape.listOf(shape.Product), guest: true },
  { path: '/v1/cart', record: shape.Cart },
  { path: '/v1/news?limit=50', record: shape.listOf(shape.NewsItem), guest: true },
  { path: '/v1/platform', record: shape.PlatformInfo, guest: true },
];

test('every read endpoint answers its record for both accounts, in every language', async () => {
  for (const userId of [IVANKA_ID, MAREK_ID]) {
    const token = standIn.tokenFor(userId);
    for (const locale of LOCALES) {
      for (const { path, record } of readEndpoints) {
        const reply = await standIn.request('GET', path, { token, locale });
        assert.equal(reply.status, 200, `${path} as ${userId} in ${locale}`);
        assert.deepEqual(shape.shapeProblems(reply.json, record), [], `${path} as ${userId} in ${locale}`);
      }
    }
  }
});

test('guest endpoints answer their records without a token', async () => {
  for (const { path, record } of readEndpoints.filter((e) => e.guest)) {
    const reply = await standIn.request('GET', path);
    assert.equal(reply.status, 200, path);
    assert.deepEqual(shape.shapeProblems(reply.json, record), [], path);
  }
});

test('every server page, history and product list of the catalog answers its record', async () => {
  const token = standIn.tokenFor();
  const list = (await standIn.request('GET', '/v1/servers', { token })).json;
  for (const server of list) {
    const detail = await standIn.request('GET', `/v1/servers/${server.slug}`, { token });
    assert.deepEqual(shape.shapeProblems(detail.json, shape.ServerDetail), [], server.slug);
    assert.ok(detail.json.upcomingWipes.length <= 8, server.slug);
    const history = await standIn.request('GET', `/v1/servers/${server.slug}/history`);
    assert.deepEqual(shape.shapeProblems(history.json, shape.ServerHistory), [], server.slug);
    const products = await standIn.request('GET', `/v1/products?server=${server.id}`);
    assert.deepEqual(shape.shapeProblems(products.json, shape.listOf(shape.Product)), [], server.slug);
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
  assert.deepEqual([...new Set(orders.map((o) => o.status))].sort(), [...ORDER_STATUSES].sort());
  assert.ok(orders.some((o) => o.kind === 'donation' && o.items.length === 0));
  assert.ok(orders.every((o) => (o.checkoutUrl !== null) === (o.status === 'pending')));
  const items = (await standIn.request('GET', '/v1/me/entitlements', { token })).json;
  assert.deepEqual([...new Set(items.map((e) => e.status))].sort(), [...ENTITLEMENT_STATUSES].sort());
  const news = (await standIn.request('GET', '/v1/news?limit=50')).json;
  assert.deepEqual([...new Set(news.map((n) => n.kind))].sort(), [...NEWS_KINDS].sort());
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

test('the record checker flags a missing key, a wrong type, a value outside its enumeration and an unknown key', () => {
  const problems = shape.shapeProblems(
    { count: '3', extra: 1, nested: { kind: 'rumour' } },
    { count: 'integer', since: 'iso', nested: { kind: { oneOf: NEWS_KINDS } } },
  );
  assert.deepEqual(problems, [
    '$.count: not integer ("3")',
    '$.since: missing',
    '$.nested.kind: "rumour" not one of news,maintenance,patch',
    '$.extra: not in the record',
  ]);
});
