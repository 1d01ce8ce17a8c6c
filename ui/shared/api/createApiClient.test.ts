import { describe, expect, it, vi } from 'vitest';
import { ApiError } from './ApiError';
import { createApiClient } from './createApiClient';
import { queryString } from './queryString';
import type { Transport, TransportReply } from './transport';

function clientReplying(reply: TransportReply, locale?: 'uk' | 'en' | 'es') {
  const transport = vi.fn<Transport>(async () => reply);
  const client = createApiClient(transport, locale === undefined ? {} : { locale: () => locale });
  return { client, transport };
}

async function failure(promise: Promise<unknown>): Promise<ApiError> {
  const error = await promise.then(
    () => expect.unreachable('should have failed'),
    (e: unknown) => e,
  );
  expect(error).toBeInstanceOf(ApiError);
  return error as ApiError;
}

describe('status mapping', () => {
  it.each([
    [200, { a: 1 }],
    [204, null],
    [302, 'moved'],
  ])('status %i resolves with the reply unchanged', async (status, json) => {
    const { client } = clientReplying({ status, json });
    await expect(client.call('GET', '/x')).resolves.toEqual(json);
  });

  it.each([
    // [status, body, locale, code, message, details]
    [0, { error: { code: 'x', message: 'ignored' } }, 'en', 'network', 'No connection to the server', undefined],
    [0, null, undefined, 'network', "Немає з'єднання з сервером", undefined],
    [404, { error: { code: 'not_found', message: 'Nope', details: { id: 1 } } }, 'en', 'not_found', 'Nope', { id: 1 }],
    [503, { error: { code: 'down' } }, 'en', 'down', 'Error 503', undefined],
    [500, null, 'es', 'http_error', 'Error 500', undefined],
    [500, 'text body', 'uk', 'http_error', 'Помилка 500', undefined],
    [400, { error: null }, 'en', 'http_error', 'Error 400', undefined],
    [400, { error: 'flat text' }, 'en', 'http_error', 'Error 400', undefined],
    [400, { error: ['x'] }, 'en', 'http_error', 'Error 400', undefined],
    [422, { error: { code: 7, message: { text: 'x' } } }, 'en', 'http_error', 'Error 422', undefined],
    [422, { error: { code: '', message: '' } }, 'en', 'http_error', 'Error 422', undefined],
    [400, [{ error: { code: 'x' } }], 'en', 'http_error', 'Error 400', undefined],
  ])('status %i with %j in %s rejects with %s', async (status, json, locale, code, message, details) => {
    const { client } = clientReplying({ status, json }, locale as 'en' | undefined);
    const error = await failure(client.call('GET', '/x'));
    expect(error).toMatchObject({ status, code, message });
    expect(error.details).toEqual(details);
  });

  it.each([
    [0, true, true],
    [400, false, false],
    [401, false, false],
    [500, false, false],
    [502, false, true],
    [503, false, true],
    [504, false, true],
  ])('status %i: network %s, unavailable %s', (status, isNetwork, isUnavailable) => {
    const error = new ApiError(status, 'c', 'm');
    expect([error.isNetwork, error.isUnavailable]).toEqual([isNetwork, isUnavailable]);
  });
});

describe('requests', () => {
  it('carries the locale header only when a locale is known', async () => {
    const withLocale = clientReplying({ status: 200, json: null }, 'es');
    await withLocale.client.call('GET', '/me');
    expect(withLocale.transport).toHaveBeenCalledWith('GET', '/v1/me', undefined, { 'X-Locale': 'es' });
    const without = clientReplying({ status: 200, json: null });
    await without.client.call('GET', '/me');
    expect(without.transport.mock.calls[0]).toEqual(['GET', '/v1/me', undefined]);
  });

  it('asks for the locale at every request', async () => {
    let locale: 'uk' | 'en' = 'uk';
    const transport = vi.fn<Transport>(async () => ({ status: 200, json: null }));
    const client = createApiClient(transport, { locale: () => locale });
    await client.call('GET', '/me/news/unread');
    locale = 'en';
    await client.call('GET', '/me/news/unread');
    expect(transport.mock.calls.map((c) => c[3])).toEqual([{ 'X-Locale': 'uk' }, { 'X-Locale': 'en' }]);
  });

  it.each<[string, (c: ReturnType<typeof createApiClient>) => Promise<unknown>, string, string, unknown]>([
    ['me.get', (c) => c.me.get(), 'GET', '/v1/me', undefined],
    ['me.update', (c) => c.me.update({ bio: 'x' }), 'PATCH', '/v1/me', { bio: 'x' }],
    ['me.favorites', (c) => c.me.favorites(), 'GET', '/v1/me/favorites', undefined],
    ['me.addFavorite', (c) => c.me.addFavorite('a/b'), 'PUT', '/v1/me/favorites/a%2Fb', {}],
    ['me.removeFavorite', (c) => c.me.removeFavorite('id 1'), 'DELETE', '/v1/me/favorites/id%201', undefined],
    ['me.launches', (c) => c.me.launches(), 'GET', '/v1/me/launches', undefined],
    ['me.orders', (c) => c.me.orders(), 'GET', '/v1/me/orders', undefined],
    ['me.order', (c) => c.me.order('o?1'), 'GET', '/v1/me/orders/o%3F1', undefined],
    ['me.entitlements', (c) => c.me.entitlements(), 'GET', '/v1/me/entitlements', undefined],
    ['servers.list', (c) => c.servers.list({ game: '', q: 'a b', sort: 'name' }), 'GET', '/v1/servers?q=a+b&sort=name', undefined],
    ['servers.list all', (c) => c.servers.list({ game: 'rust', sort: 'recommended' }), 'GET', '/v1/servers?game=rust&sort=recommended', undefined],
    ['servers.get', (c) => c.servers.get('my slug'), 'GET', '/v1/servers/my%20slug', undefined],
    ['servers.history', (c) => c.servers.history('s'), 'GET', '/v1/servers/s/history?range=24h', undefined],
    ['servers.history 7d', (c) => c.servers.history('s', '7d'), 'GET', '/v1/servers/s/history?range=7d', undefined],
    ['shop.products', (c) => c.shop.products({ server: 'id' }), 'GET', '/v1/products?server=id', undefined],
    ['shop.cart', (c) => c.shop.cart(), 'GET', '/v1/cart', undefined],
    ['shop.setItem', (c) => c.shop.setItem('p', 1), 'PUT', '/v1/cart/items', { productId: 'p', quantity: 1 }],
    ['shop.removeItem', (c) => c.shop.removeItem('p'), 'DELETE', '/v1/cart/items/p', undefined],
    ['shop.checkout', (c) => c.shop.checkout({ returnTo: 'launcher' }), 'POST', '/v1/checkout',
      { acceptTerms: true, immediateDelivery: true, method: 'card', returnTo: 'launcher' }],
    ['shop.checkout defaults', (c) => c.shop.checkout(), 'POST', '/v1/checkout',
      { acceptTerms: true, immediateDelivery: true, method: 'card', returnTo: 'web' }],
    ['news.list', (c) => c.news.list({ limit: 50 }), 'GET', '/v1/news?limit=50', undefined],
    ['news.unread', (c) => c.news.unread(), 'GET', '/v1/me/news/unread', undefined],
    ['news.markSeen', (c) => c.news.markSeen(), 'POST', '/v1/me/news/seen', {}],
    ['platform', (c) => c.platform(), 'GET', '/v1/platform', undefined],
  ])('%s sends %s %s', async (_, run, method, path, body) => {
    const { client, transport } = clientReplying({ status: 200, json: null });
    // only the request matters here; what the reply must look like is the reply checks' business
    await run(client).catch(() => null);
    expect(transport.mock.calls[0].slice(0, 3)).toEqual([method, path, body]);
  });
});

describe('queryString', () => {
  it.each([
    [{ game: '', q: null, sort: 'name' }, '?sort=name'],
    [{}, ''],
    [{ a: undefined, b: '' }, ''],
    [{ q: 'a&b=c d', n: 0, f: false }, '?q=a%26b%3Dc+d&n=0&f=false'],
  ])('%j -> %j', (params, expected) => {
    expect(queryString(params)).toBe(expected);
  });
});
