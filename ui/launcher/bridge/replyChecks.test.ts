import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import { historyFixture } from '../../shared/history/historyFixture';
import { serverDetailFixture, serverFixture } from '../../shared/servers/serverFixture';
import { cartFixture, entitlementFixture, orderFixture, productFixture } from '../commerce/commerceFixtures';
import { setLocale } from '../locale/localeStore';
import { userFixture } from '../root/sessionFixture';
import { platformApi } from './platformApi';

const native = vi.hoisted(() => ({ invoke: vi.fn() }));
vi.mock('../invoke', () => native);
vi.mock('./inApp', () => ({ inApp: true }));

const INVALID = 'The KELU Velka server returned an invalid response.';

type Api = typeof platformApi;

function replyWith(json: unknown, extra: Record<string, unknown> = {}) {
  native.invoke.mockResolvedValue({ status: 200, json, ...extra });
}

async function invalid(request: Promise<unknown>) {
  const error = await request.then(
    () => expect.unreachable('should have been refused'),
    (e: unknown) => e,
  );
  expect(error).toBeInstanceOf(ApiError);
  expect(error).toMatchObject({ status: 400, code: 'bad_response', message: INVALID });
}

const server = serverFixture();
const detail = serverDetailFixture({ id: 'srv-2', slug: 'rust-2', description: 'About', rules: 'Be nice' });
const news = {
  id: 'n1',
  slug: 'first',
  kind: 'news',
  title: 'First',
  summary: 'S',
  body: 'B',
  gameId: null,
  publishedAt: '2026-05-01T10:00:00Z',
  isDemo: false,
  lang: 'en',
};
const platform = {
  name: 'KELU Velka',
  owner: 'o',
  ownerShort: 'o',
  operator: 'op',
  contactEmail: 'a@b.test',
  operatorTaxId: '1',
  operatorAddress: 'addr',
  operatorRegistry: 'reg',
  currency: 'EUR',
  paymentProvider: 'wayforpay',
  cryptoProvider: null,
  paymentMethods: ['card'],
  paymentsAvailable: true,
  paymentsTestMode: false,
  subscriptionsAvailable: false,
  hasDemoServers: true,
};

beforeEach(() => {
  setLocale('en');
  native.invoke.mockReset();
});

// One row per route a screen draws or keeps: a good reply, and replies wrong in a field a screen draws.
describe('records', () => {
  it.each<[string, (api: Api) => Promise<unknown>, unknown, unknown[]]>([
    ['me.get', (api) => api.me.get(), userFixture, [{ data: [] }, { ...userFixture, displayName: 7 }, { ...userFixture, emailVerified: 'yes' }, []]],
    ['me.update', (api) => api.me.update({ bio: 'x' }), { ...userFixture, bio: 'x' }, [{ ok: true }, null, { ...userFixture, bio: 7 }]],
    [
      'servers.get',
      (api) => api.servers.get('rust-2'),
      detail,
      [
        { data: detail },
        { ...detail, region: 'mars' },
        { ...detail, rules: null },
        // a wipe the page would draw as an empty row, or whose description would break the page
        { ...detail, wipe: undefined },
        { ...detail, wipe: { description: { en: 'Thursdays' }, nextWipeAt: null } },
      ],
    ],
    [
      'servers.history',
      (api) => api.servers.history('rust-2'),
      historyFixture([{}, {}]),
      [[], { ...historyFixture([{}]), summary: { ...historyFixture([{}]).summary, peakPlayers: 'many' } }, { ...historyFixture([{}]), points: [{ at: 1 }] }],
    ],
    ['shop.cart', (api) => api.shop.cart(), cartFixture([{ product: productFixture() }]), [{}, { ...cartFixture([]), totalCents: '4.99' }]],
    ['shop.removeItem', (api) => api.shop.removeItem('p'), cartFixture([]), [null, { ...cartFixture([]), items: {} }]],
    ['shop.checkout', (api) => api.shop.checkout(), { orderId: 'o', checkoutUrl: 'https://pay.test/o' }, [{ orderId: 'o' }, {}, 'ok']],
    ['me.order', (api) => api.me.order('o'), orderFixture({ status: 'on_hold' as never, method: 'bank' as never }), [{}, { ...orderFixture(), totalCents: null }]],
    ['news.unread', (api) => api.news.unread(), { count: 2, since: '2026-05-01T10:00:00Z' }, [{ count: '2', since: 'x' }, []]],
    ['platform', (api) => api.platform(), { ...platform, paymentMethods: ['card', 'paypal'] }, ['ok', [], { ...platform, paymentsTestMode: 'no' }]],
  ])('%s: a good reply passes, a wrong-shaped one is an invalid response', async (_, call, good, bad) => {
    replyWith(good);
    await expect(call(platformApi)).resolves.toEqual(good);
    for (const reply of bad) {
      replyWith(reply);
      await invalid(call(platformApi));
    }
  });
});

// Everything here is data the contract allows: optional fields absent or written as null, fields the
// interface neither draws nor keeps in any form, and fields the contract does not name. None may cost an entry.
describe('contract-valid variants', () => {
  const launch = { serverId: 's', serverSlug: 'x', serverName: 'X', outcome: 'launch_requested' };
  it.each<[string, (api: Api) => Promise<unknown>, unknown[]]>([
    [
      'me.get',
      (api) => api.me.get(),
      [
        // without bio, accent, avatar and restriction
        userFixture,
        { ...userFixture, bio: null, profileAccent: null, avatarDataUrl: null, restriction: null },
        { ...userFixture, role: 'superuser', linkedAccounts: undefined, passkeyCount: -1, restriction: { odd: true } },
        { ...userFixture, pronouns: 'she/her' },
      ],
    ],
    [
      'servers.get',
      (api) => api.servers.get('rust-2'),
      [
        { ...detail, favorite: null, restricted: null },
        { ...detail, mods: undefined, upcomingWipes: Array(9).fill({ at: 1 }), connectInstructions: null, tags: null },
        { ...detail, requiredVersion: 3, featured: 'yes', shortDescription: undefined, trailer: 'https://x.test' },
        { ...detail, wipe: { description: 'Thursdays', nextWipeAt: '2026-05-07T12:00:00Z' } },
      ],
    ],
    [
      'servers.history',
      (api) => api.servers.history('rust-2'),
      [
        { ...historyFixture([{ players: 0, onlineRatio: 0 }]), from: undefined, to: null, isDemo: 'no' },
        { ...historyFixture([{ maxPlayers: -1 }]), summary: { ...historyFixture([{}]).summary, uptimePct: 0, avgPlayers: 0 } },
      ],
    ],
    [
      'shop.cart',
      (api) => api.shop.cart(),
      [
        { ...cartFixture([{ product: { ...productFixture({ priceCents: 0 }), sku: null, description: undefined } as never }]), note: 'x' },
        cartFixture([{ product: { ...productFixture(), available: 'soon', durationDays: -1 } as never }]),
      ],
    ],
    [
      'me.order',
      (api) => api.me.order('o'),
      [
        { ...orderFixture({ totalCents: 0 }), refundedCents: null, paidAt: 5, deliveries: undefined, coupon: 'X' },
        orderFixture({ items: [{ title: 'Kit', quantity: -1, unitPriceCents: null } as never] }),
      ],
    ],
    [
      'platform',
      (api) => api.platform(),
      [
        { ...platform, publicBans: null, banRetentionDays: null },
        { paymentMethods: [], paymentProvider: null, cryptoProvider: null, paymentsTestMode: true, region: 'eu' },
      ],
    ],
    ['news.unread', (api) => api.news.unread(), [{ count: 0, since: '2026-05-01T10:00:00Z', latest: 'n1' }]],
  ])('%s', async (_, call, variants) => {
    for (const reply of variants) {
      replyWith(reply);
      await expect(call(platformApi)).resolves.toBeTruthy();
    }
  });

  it.each<[string, (api: Api) => Promise<unknown[]>, unknown[]]>([
    ['servers.list', (api) => api.servers.list(), [server, { ...server, favorite: null, restricted: null }, { ...server, trailer: 'x' }]],
    ['me.favorites', (api) => api.me.favorites(), [{ ...server, favorite: null, restricted: null }]],
    [
      'me.launches',
      (api) => api.me.launches(),
      [launch, { ...launch, detail: null, at: 1_767_000_000 }, { ...launch, detail: 'x', at: '2026-05-01T10:00:00Z', id: 9 }],
    ],
    ['me.orders', (api) => api.me.orders(), [{ ...orderFixture(), deliveries: [{ odd: true }], refundedCents: -1 }]],
    [
      'me.entitlements',
      (api) => api.me.entitlements(),
      [
        { ...entitlementFixture(), source: 'gift', startsAt: 0 },
        entitlementFixture({ delivery: { status: 'failed', lastError: 'steam_not_linked', attempts: null } as never }),
      ],
    ],
    [
      'shop.products',
      (api) => api.shop.products({ server: 's' }),
      [
        productFixture({ priceCents: 0, durationDays: null }),
        { ...productFixture(), sku: null, category: 'mount', requiresSteam: undefined, gameId: 'dota', serverId: 7 },
        { ...productFixture(), bonus: true },
      ],
    ],
    ['news.list', (api) => api.news.list({ limit: 50 }), [{ ...news, pinned: true }]],
  ])('%s: every variant keeps its entry', async (_, call, variants) => {
    replyWith(variants);
    await expect(call(platformApi)).resolves.toHaveLength(variants.length);
  });
});

// A value outside its range is refused like any other wrong field: a list loses that entry, a record is an
// invalid response. JSON has no Infinity, but 1e309 parses to it.
describe('values outside their range', () => {
  const infinite = JSON.parse('1e309') as number;
  const history = historyFixture([{}]);
  const summary = (over: Record<string, unknown>) => ({ ...history, summary: { ...history.summary, ...over } });
  const point = (over: Record<string, unknown>) => ({ ...history, points: [{ ...history.points[0], ...over }] });
  const vip = productFixture();

  it.each<[string, (api: Api) => Promise<unknown[]>, unknown, unknown[]]>([
    [
      'shop.products',
      (api) => api.shop.products({ server: 's' }),
      vip,
      [productFixture({ priceCents: -499 }), productFixture({ durationDays: -30 }), productFixture({ priceCents: infinite }), productFixture({ priceCents: 4.5 })],
    ],
    [
      'servers.list',
      (api) => api.servers.list(),
      server,
      [
        serverFixture({ status: { players: -150 } }),
        serverFixture({ status: { maxPlayers: -150 } }),
        serverFixture({ status: { queued: -1 } }),
        serverFixture({ status: { backendRttMs: -1 } }),
        serverFixture({ status: { players: infinite } }),
      ],
    ],
    ['me.orders', (api) => api.me.orders(), orderFixture(), [orderFixture({ totalCents: -748 }), orderFixture({ totalCents: infinite })]],
  ])('%s: the entry goes, the others stay', async (_, call, good, bad) => {
    for (const entry of bad) {
      replyWith([good, entry]);
      await expect(call(platformApi)).resolves.toEqual([good]);
    }
  });

  it.each<[string, (api: Api) => Promise<unknown>, unknown[]]>([
    [
      'shop.cart',
      (api) => api.shop.cart(),
      [
        { ...cartFixture([{ product: vip }]), totalCents: -499 },
        cartFixture([{ product: vip, lineTotalCents: -499 }]),
        cartFixture([{ product: vip, quantity: -1 }]),
        { ...cartFixture([]), totalCents: infinite },
        // money in a currency the launcher cannot format, or not the one the platform sells in
        cartFixture([{ product: productFixture({ currency: 'euro' as never }) }]),
        { ...cartFixture([{ product: vip }]), currency: 'USD' },
      ],
    ],
    ['me.order', (api) => api.me.order('o'), [orderFixture({ totalCents: -748 })]],
    [
      'servers.get',
      (api) => api.servers.get('rust-2'),
      [serverDetailFixture({ status: { players: -150, maxPlayers: -150 } })],
    ],
    [
      'servers.history',
      (api) => api.servers.history('rust-2'),
      [
        summary({ peakPlayers: -168 }),
        summary({ avgPlayers: -99.9 }),
        summary({ avgPlayers: infinite }),
        summary({ uptimePct: -100 }),
        summary({ uptimePct: 100.5 }),
        summary({ sampleCount: -1 }),
        summary({ maxPlayers: -1 }),
        point({ players: -3 }),
        point({ onlineRatio: 1.5 }),
        point({ onlineRatio: -0.5 }),
        point({ samples: -1 }),
        { ...history, bucketMinutes: 0 },
      ],
    ],
    ['news.unread', (api) => api.news.unread(), [{ count: -1, since: '2026-05-01T10:00:00Z' }]],
  ])('%s: an invalid response', async (_, call, replies) => {
    for (const reply of replies) {
      replyWith(reply);
      await invalid(call(platformApi));
    }
  });
});

describe('lists', () => {
  it.each<[string, (api: Api) => Promise<unknown[]>, unknown, unknown]>([
    ['servers.list', (api) => api.servers.list(), server, { ...server, region: 'mars' }],
    ['me.favorites', (api) => api.me.favorites(), server, { ...server, status: null }],
    ['me.launches', (api) => api.me.launches(), { serverId: 's', serverSlug: 'x', serverName: 'X', outcome: 'launch_requested' }, { serverId: 's' }],
    ['me.orders', (api) => api.me.orders(), orderFixture(), { ...orderFixture(), items: null }],
    ['me.entitlements', (api) => api.me.entitlements(), entitlementFixture({ status: 'frozen' as never }), { ...entitlementFixture(), expiresAt: 5 }],
    ['shop.products', (api) => api.shop.products({ server: 's' }), productFixture(), { ...productFixture(), priceCents: 'x' }],
    ['news.list', (api) => api.news.list({ limit: 50 }), { ...news, kind: 'event', gameId: 'dota' }, { ...news, publishedAt: 'yesterday' }],
  ])('%s: keeps the good entries, refuses anything but a list and a list of nothing good', async (_, call, good, bad) => {
    replyWith([good, bad, good]);
    await expect(call(platformApi)).resolves.toEqual([good, good]);
    replyWith([]);
    await expect(call(platformApi)).resolves.toEqual([]);
    for (const reply of [{ data: [] }, null, 'list', [bad], [bad, 1]]) {
      replyWith(reply);
      await invalid(call(platformApi));
    }
  });
});

describe('Retry-After', () => {
  it.each<[string, unknown, number | undefined]>([
    ['whole seconds', 30, 30],
    ['zero', 0, 0],
    ['a fraction', 1.5, undefined],
    ['a negative number', -1, undefined],
    ['a text', '30', undefined],
  ])('a 429 with %s carries it on the error when it is whole seconds', async (_, retryAfter, expected) => {
    native.invoke.mockResolvedValue({ status: 429, json: { error: { code: 'rate_limited', message: 'Slow down' } }, retryAfter });
    const error = await platformApi.me.order('o').catch((e: unknown) => e);
    expect(error).toMatchObject({ status: 429, code: 'rate_limited' });
    expect((error as ApiError).retryAfter).toBe(expected);
  });
});
