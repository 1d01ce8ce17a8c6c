// Who may call what: account routes need a live bearer token, guest routes work without one, and a token
// that is unknown, revoked or expired is refused everywhere, so the launcher ends its session.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn, IVANKA_ID } from './harness.mjs';
import { revokeToken } from '../routes/api/tokens.mjs';

const standIn = useStandIn();

const RUST_MAIN = '8245f60a-1c3e-4284-b553-374f45068244';
const RUST_VIP = '041d090a-6788-4b6d-b284-2ab3d54def85';

// [method, path, body, open to guests]
const routes = [
  ['GET', '/v1/me', undefined, false],
  ['PATCH', '/v1/me', { wipeEmails: true }, false],
  ['GET', '/v1/me/favorites', undefined, false],
  ['PUT', `/v1/me/favorites/${RUST_MAIN}`, {}, false],
  ['DELETE', `/v1/me/favorites/${RUST_MAIN}`, undefined, false],
  ['GET', '/v1/me/launches', undefined, false],
  ['POST', '/v1/me/launches', { serverId: RUST_MAIN, outcome: 'launch_requested' }, false],
  ['GET', '/v1/me/orders', undefined, false],
  ['GET', '/v1/me/orders/5f5a54ba-aa21-4691-a0d0-7caa009763de', undefined, false],
  ['GET', '/v1/me/entitlements', undefined, false],
  ['GET', '/v1/me/news/unread', undefined, false],
  ['POST', '/v1/me/news/seen', {}, false],
  ['GET', '/v1/cart', undefined, false],
  ['PUT', '/v1/cart/items', { productId: RUST_VIP, quantity: 1 }, false],
  ['DELETE', `/v1/cart/items/${RUST_VIP}`, undefined, false],
  ['POST', '/v1/checkout', { acceptTerms: true, immediateDelivery: true, method: 'card', returnTo: 'launcher' }, false],
  ['GET', '/v1/servers', undefined, true],
  ['GET', '/v1/servers/velka-rust-main', undefined, true],
  ['GET', '/v1/servers/velka-rust-main/history?range=7d', undefined, true],
  ['GET', `/v1/products?server=${RUST_MAIN}`, undefined, true],
  ['GET', '/v1/news?limit=50', undefined, true],
  ['GET', '/v1/platform', undefined, true],
];

test('without a token, guest routes answer and account routes answer 401 "unauthorized"', async () => {
  for (const [method, path, body, guest] of routes) {
    const reply = await standIn.request(method, path, { body });
    if (guest) {
      assert.equal(reply.status, 200, `${method} ${path}`);
    } else {
      assert.equal(reply.status, 401, `${method} ${path}`);
      assert.equal(reply.json.error.code, 'unauthorized', `${method} ${path}`);
    }
  }
});

test('an unknown, revoked, expired or malformed credential is refused on every route', async () => {
  const revoked = standIn.tokenFor();
  assert.equal(revokeToken(standIn.platform, revoked), true);
  assert.equal(revokeToken(standIn.platform, revoked), false, 'a second revoke changes nothing');
  const credentials = {
    unknown: 'Bearer kvt_never-issued',
    revoked: `Bearer ${revoked}`,
    expired: `Bearer ${standIn.tokenFor(IVANKA_ID, { lifetimeMs: -1 })}`,
    'not a bearer': `Basic ${standIn.tokenFor()}`,
    'empty bearer': 'Bearer ',
  };
  for (const [name, authorization] of Object.entries(credentials)) {
    for (const [method, path, body] of routes) {
      const reply = await standIn.request(method, path, { body, headers: { authorization } });
      assert.equal(reply.status, 401, `${name}: ${method} ${path}`);
      assert.equal(reply.json.error.code, 'invalid_token', `${name}: ${method} ${path}`);
    }
  }
});

test('a live token reaches every route, in the launcher path and in the browser preview', async () => {
  for (const prefix of ['', '/preview-api']) {
    const token = standIn.tokenFor();
    for (const [method, path, body] of routes) {
      const reply = await standIn.request(method, prefix + path, { body, token });
      // The seeded cart cannot be paid yet, so checkout is refused, but past the credential check.
      assert.ok(reply.status !== 401 && reply.status < 500, `${method} ${prefix}${path}: ${reply.status} ${reply.text}`);
    }
  }
});

test('a token stops working once revoked', async () => {
  const token = standIn.tokenFor();
  assert.equal((await standIn.request('GET', '/v1/me', { token })).status, 200);
  revokeToken(standIn.platform, token);
  assert.equal((await standIn.request('GET', '/v1/me', { token })).status, 401);
});

test('error bodies carry the code and a message in the language of the request', async () => {
  const expected = {
    uk: 'Увійдіть в акаунт, щоб продовжити.',
    en: 'Sign in to continue.',
    es: 'Inicia sesión para continuar.',
  };
  for (const [locale, message] of Object.entries(expected)) {
    const reply = await standIn.request('GET', '/v1/me', { locale });
    assert.deepEqual(reply.json, { error: { code: 'unauthorized', message } });
  }
  const browser = await standIn.request('GET', '/v1/me', { headers: { 'accept-language': 'es-ES,es;q=0.9,en;q=0.8' } });
  assert.equal(browser.json.error.message, expected.es);
  const unknown = await standIn.request('GET', '/v1/me', { headers: { 'x-locale': 'de', 'accept-language': 'de-DE' } });
  assert.equal(unknown.json.error.message, expected.uk);
});
