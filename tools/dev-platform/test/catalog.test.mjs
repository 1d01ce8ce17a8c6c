// The catalog query (filters, search, the five orders, refused parameters), the language of server
// texts, per-account flags, and the online history series.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn, MAREK_ID } from './harness.mjs';

const standIn = useStandIn();

const slugs = async (query, options) => (await standIn.request('GET', `/v1/servers${query}`, options)).json.map((s) => s.slug);

test('filters and search narrow the list', async () => {
  const cases = [
    ['?game=cs2', ['velka-cs2-retake', 'velka-cs2-deathmatch', 'velka-cs2-surf', 'demo-cs2-arena']],
    ['?game=minecraft&q=SKY', ['velka-skyblock']],
    ['?q=%20%20retake%20', ['velka-cs2-retake']],
    ['?region=na-east', ['northwind-rust-3x-clans']],
    ['?mode=Creative', ['velka-rust-build']],
    ['?q=nobody-plays-this', []],
  ];
  for (const [query, expected] of cases) assert.deepEqual((await slugs(query)).sort(), [...expected].sort(), query);
  const offline = (await standIn.request('GET', '/v1/servers?status=offline')).json;
  assert.ok(offline.length > 0 && offline.every((s) => !s.status.online));
});

test('search looks into the description in the language of the request', async () => {
  assert.deepEqual(await slugs('?q=island%20rankings', { locale: 'en' }), ['velka-skyblock']);
  assert.deepEqual(await slugs('?q=ranking%20de%20islas', { locale: 'es' }), ['velka-skyblock']);
  assert.deepEqual(await slugs('?q=island%20rankings', { locale: 'uk' }), []);
});

test('the five orders', async () => {
  const list = async (sort) => (await standIn.request('GET', `/v1/servers?sort=${sort}`)).json;

  const byName = (await list('name')).map((s) => s.name);
  assert.deepEqual(byName, [...byName].sort((a, b) => a.localeCompare(b, 'uk')));

  const players = (await list('players')).map((s) => s.status.players ?? -1);
  assert.deepEqual(players, [...players].sort((a, b) => b - a));

  assert.equal((await list('newest'))[0].slug, 'velka-cs2-surf');

  const wiped = (await list('wiped')).map((s) => (s.wipeInfo?.lastAt ? Date.parse(s.wipeInfo.lastAt) : null));
  const withWipe = wiped.filter((t) => t !== null);
  assert.deepEqual(withWipe, [...withWipe].sort((a, b) => b - a));
  assert.ok(wiped.indexOf(null) === -1 || wiped.slice(wiped.indexOf(null)).every((t) => t === null), 'never-wiped servers last');

  const recommended = await list('recommended');
  const playable = (s) => s.status.source === 'live' && s.status.online && !s.status.stale && !s.maintenance?.active;
  assert.ok(recommended[0].featured && playable(recommended[0]));
  const firstDemo = recommended.findIndex((s) => s.isDemo);
  assert.ok(recommended.slice(firstDemo).every((s) => s.isDemo), 'demo entries come last');
  assert.deepEqual(await slugs(''), await slugs('?sort=recommended'), 'recommended is the default');
});

test('refused query parameters answer 400 naming the field', async () => {
  const cases = [
    ['?game=dota', 'game'],
    ['?region=mars', 'region'],
    ['?sort=ping', 'sort'],
    ['?status=busy', 'status'],
    ['?favorites=yes', 'favorites'],
    [`?q=${'a'.repeat(65)}`, 'q'],
    [`?mode=${'m'.repeat(33)}`, 'mode'],
  ];
  for (const [query, field] of cases) {
    const reply = await standIn.request('GET', `/v1/servers${query}`, { locale: 'en' });
    assert.equal(reply.status, 400, query);
    assert.equal(reply.json.error.code, 'validation_failed', query);
    assert.deepEqual(Object.keys(reply.json.error.details.fields), [field], query);
  }
  assert.equal((await standIn.request('GET', `/v1/servers?q=${'a'.repeat(64)}`)).status, 200);
});

test('a server answers in the asked language when it has it, else in its own, and says which', async () => {
  const cases = [
    ['velka-rust-main', 'es', 'es'],
    ['northwind-rust-3x-clans', 'uk', 'en'],
    ['kraina-craft', 'en', 'uk'],
    ['demo-cs2-arena', 'es', 'uk'],
    ['demo-cs2-arena', 'en', 'en'],
  ];
  for (const [slug, locale, lang] of cases) {
    const detail = (await standIn.request('GET', `/v1/servers/${slug}`, { locale })).json;
    assert.equal(detail.lang, lang, `${slug} in ${locale}`);
  }
  const en = (await standIn.request('GET', '/v1/servers/velka-rust-build', { locale: 'en' })).json;
  assert.deepEqual([en.maintenance.note, en.maintenance.lang], ['Moving the server to new hardware.', 'en']);
});

test('favourite flags and bans appear only for a signed-in account, and only its own', async () => {
  const guest = (await standIn.request('GET', '/v1/servers')).json;
  assert.ok(guest.every((s) => !('favorite' in s) && !('restricted' in s)));

  const ivanka = (await standIn.request('GET', '/v1/servers', { token: standIn.tokenFor() })).json;
  assert.deepEqual(ivanka.filter((s) => s.favorite).map((s) => s.slug).sort(), ['northwind-rust-3x-clans', 'velka-rust-main', 'velka-survival']);
  assert.deepEqual(ivanka.filter((s) => s.restricted).map((s) => [s.slug, s.restricted.code, s.restricted.scope]), [['velka-cs2-retake', 'R-4821', 'server']]);

  const marek = (await standIn.request('GET', '/v1/servers', { token: standIn.tokenFor(MAREK_ID) })).json;
  assert.ok(marek.every((s) => s.favorite === false && !('restricted' in s)));
});

test('an unknown server answers 404', async () => {
  for (const path of ['/v1/servers/no-such-server', '/v1/servers/no-such-server/history']) {
    const reply = await standIn.request('GET', path);
    assert.equal(reply.status, 404, path);
    assert.equal(reply.json.error.code, 'server_not_found', path);
  }
});

test('history has contiguous slots of the range, ending with the current one', async () => {
  const cases = [
    ['', '24h', 30, 48],
    ['?range=24h', '24h', 30, 48],
    ['?range=7d', '7d', 120, 84],
  ];
  for (const [query, range, bucketMinutes, count] of cases) {
    const before = Date.now();
    const h = (await standIn.request('GET', `/v1/servers/velka-rust-main/history${query}`)).json;
    const after = Date.now();
    assert.deepEqual([h.range, h.bucketMinutes, h.points.length], [range, bucketMinutes, count], query);
    const starts = h.points.map((p) => Date.parse(p.at));
    assert.ok(starts.every((t, i) => i === 0 || t - starts[i - 1] === bucketMinutes * 60_000), query);
    assert.equal(starts[0], Date.parse(h.from));
    const last = starts.at(-1);
    assert.ok(last <= after && before < last + bucketMinutes * 60_000, `${query}: the last slot is running now`);
    assert.equal(h.summary.sampleCount, h.points.reduce((n, p) => n + p.samples, 0));
    assert.ok(h.points.every((p) => p.samples <= bucketMinutes));
  }
  const refused = await standIn.request('GET', '/v1/servers/velka-rust-main/history?range=30d');
  assert.equal(refused.status, 400);
  assert.ok(refused.json.error.details.fields.range);
});

test('history follows what monitoring saw', async () => {
  const last = async (slug, n = 1) => (await standIn.request('GET', `/v1/servers/${slug}/history`)).json.points.slice(-n);

  const never = (await standIn.request('GET', '/v1/servers/velka-cs2-surf/history')).json;
  assert.equal(never.summary.sampleCount, 0);
  assert.deepEqual([never.summary.peakPlayers, never.summary.avgPlayers, never.summary.uptimePct], [null, null, null]);

  // The running slot may have just begun and hold no sample yet; the sampled ones before it were down.
  const sampled = (await last('velka-skyblock', 4)).filter((p) => p.samples > 0);
  assert.ok(sampled.length >= 3);
  for (const p of sampled) assert.deepEqual([p.onlineRatio, p.players], [0, null], 'offline: down');
  const stale = (await standIn.request('GET', '/v1/servers/velka-cs2-deathmatch')).json.status;
  const lastSampled = (await last('velka-cs2-deathmatch', 48)).filter((p) => p.samples > 0).at(-1);
  const sampledUpTo = Date.parse(lastSampled.at) + lastSampled.samples * 60_000;
  assert.ok(sampledUpTo <= Date.parse(stale.checkedAt) + 60_000, 'stale: no samples after the last answer');

  const full = (await standIn.request('GET', '/v1/servers/velka-rust-2x-duo/history')).json;
  assert.ok(full.points.every((p) => p.players === null || p.players <= full.summary.maxPlayers));
  assert.equal((await standIn.request('GET', '/v1/servers/demo-rust-weekly/history')).json.isDemo, true);

  const finished = async () => {
    const h = (await standIn.request('GET', '/v1/servers/velka-rust-main/history?range=7d')).json;
    return new Map(h.points.slice(0, -1).map((p) => [p.at, p]));
  };
  const first = await finished();
  const second = await finished();
  for (const [at, point] of second) if (first.has(at)) assert.deepEqual(point, first.get(at), `slot ${at} is the same on every request`);
});

test('products of a server: its own first, then those of its game; none for demo entries', async () => {
  const products = async (serverId, locale) => (await standIn.request('GET', `/v1/products?server=${serverId}`, { locale })).json;
  const main = await products('8245f60a-1c3e-4284-b553-374f45068244', 'en');
  assert.deepEqual(main.map((p) => p.sku), ['RUST-MAIN-VIP-30', 'RUST-MAIN-STARTER', 'RUST-SKINS-ASH']);
  assert.deepEqual(main.map((p) => p.serverName), ['Velka Rust | Main', 'Velka Rust | Main', null]);
  assert.deepEqual(await products('fce4d57b-2e1a-47a0-8cee-cdb3e6d88b7e'), []);
  const offSale = (await products('4eda6155-e152-4684-80e0-78c51e95aa91', 'es')).find((p) => !p.available);
  assert.equal(offSale.unavailableReason, 'Las ventas están en pausa durante el mantenimiento.');
  const partner = (await products('233749c7-fb44-408e-854f-fff8142523c0', 'uk'))[0];
  assert.deepEqual([partner.title, partner.lang], ['Clan banner', 'en']);
  assert.equal((await standIn.request('GET', '/v1/products?server=not-a-uuid')).status, 400);
});
