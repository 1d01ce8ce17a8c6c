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

// One row per route a screen draws or keeps: a good reply, and replies of the wrong shape.
describe('records', () => {
  it.each<[string, (api: Api) => Promise<unknown>, unknown, unknown[]]>([
    ['me.get', (api) => api.me.get(), userFixture, [{ data: [] }, { ...userFixture, displayName: 7 }, { ...userFixture, role: 'king' }, []]],
    ['me.update', (api) => api.me.update({ bio: 'x' }), { ...userFixture, bio: 'x' }, [{ ok: true }, null, { ...userFixture, linkedAccounts: null }]],
    ['servers.get', (api) => api.servers.get('rust-2'), detail, [{ data: detail }, { ...detail, region: 'mars' }, { ...detail, mods: 'none' }]],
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

  it('drops fields the record does not name', async () => {
    replyWith({ ...userFixture, secret: 'x' });
    await expect(platformApi.me.get()).resolves.toEqual(userFixture);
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
