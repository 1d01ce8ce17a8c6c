// The API scenario switches of POST /__scenario: outage, forced 401, oversized and streamed replies,
// the large catalog and closed payments.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn } from './harness.mjs';
import { contract, listOf, recordProblems } from './interface-contract.mjs';

const standIn = useStandIn();

afterEach(() => standIn.scenario({ apiFail: null, oversized: null, chunked: null, catalogSize: null, paymentMethods: null }));

const RUST_VIP = '041d090a-6788-4b6d-b284-2ab3d54def85';
const KNIGHT_RANK = 'a45ea97c-84e0-46a2-9b4c-94b1e841a255';
const reads = ['/v1/servers', '/v1/news?limit=50', '/v1/platform', '/v1/me', '/v1/cart', '/preview-api/v1/servers/velka-rust-main'];

test('apiFail answers every API route with that status and the platform error body, and leaves /health alone', async () => {
  const token = standIn.tokenFor();
  const cases = [
    [503, 'unavailable', 'en', 'The platform is temporarily unavailable. Please try again shortly.'],
    [401, 'invalid_token', 'es', 'Tu sesión ha terminado. Vuelve a iniciar sesión.'],
    [500, 'scenario', 'en', 'The server returned an error.'],
  ];
  for (const [status, code, locale, message] of cases) {
    await standIn.scenario({ apiFail: status });
    for (const path of reads) {
      for (const credentials of [{}, { token }]) {
        const reply = await standIn.request('GET', path, { locale, ...credentials });
        assert.equal(reply.status, status, `${status} ${path}`);
        assert.deepEqual(reply.json, { error: { code, message } }, `${status} ${path}`);
      }
    }
    const write = await standIn.request('PUT', '/v1/cart/items', { token, body: { productId: RUST_VIP, quantity: 1 } });
    assert.equal(write.status, status);
    assert.equal((await standIn.request('GET', '/health')).status, 200);
  }
  await standIn.scenario({ apiFail: null });
  for (const path of reads) assert.equal((await standIn.request('GET', path, { token })).status, 200, path);
});

test('oversized pads replies with blanks to the asked size, and they still parse to the same value', async () => {
  const token = standIn.tokenFor();
  const normal = (await standIn.request('GET', '/v1/platform', { token })).json;
  for (const [switchValue, bytes] of [[true, 1_048_577], [1_048_576, 1_048_576]]) {
    await standIn.scenario({ oversized: switchValue });
    for (const path of ['/v1/platform', '/v1/servers']) {
      const reply = await standIn.request('GET', path, { token });
      assert.equal(reply.headers.get('content-length'), String(bytes), path);
      assert.equal(Buffer.byteLength(reply.text), bytes, path);
      assert.ok(reply.json !== null, path);
    }
    assert.deepEqual((await standIn.request('GET', '/v1/platform')).json, normal);
    const error = await standIn.request('GET', '/v1/me');
    assert.equal(Buffer.byteLength(error.text), bytes, 'error bodies are padded too');
    const empty = await standIn.request('POST', '/v1/me/news/seen', { token, body: {} });
    assert.deepEqual([empty.status, empty.text], [204, ''], 'a reply without a body stays empty');
  }
});

test('chunked streams replies without announcing their length', async () => {
  const token = standIn.tokenFor();
  const normal = (await standIn.request('GET', '/v1/servers', { token })).json;
  await standIn.scenario({ chunked: true });
  const streamed = await standIn.request('GET', '/v1/servers', { token });
  assert.equal(streamed.headers.get('content-length'), null);
  assert.equal(streamed.headers.get('transfer-encoding'), 'chunked');
  assert.equal(streamed.json.length, normal.length);
  await standIn.scenario({ oversized: true });
  const big = await standIn.request('GET', '/v1/platform');
  assert.equal(big.headers.get('content-length'), null);
  assert.equal(Buffer.byteLength(big.text), 1_048_577);
});

test('catalogSize grows the catalog to that many servers, each one complete and reachable', async () => {
  await standIn.scenario({ catalogSize: 200 });
  const token = standIn.tokenFor();
  const list = (await standIn.request('GET', '/v1/servers', { token })).json;
  assert.equal(list.length, 200);
  assert.deepEqual(recordProblems(list, listOf(contract.ServerListItem)), []);
  assert.equal(new Set(list.map((s) => s.id)).size, 200);
  assert.equal(new Set(list.map((s) => s.slug)).size, 200);
  assert.ok(Buffer.byteLength(JSON.stringify(list)) < 1_048_576, 'the large catalog still fits the reply limit');

  const generated = list.find((s) => !s.slug.startsWith('velka') && /-\d+$/.test(s.slug));
  const detail = (await standIn.request('GET', `/v1/servers/${generated.slug}`, { locale: 'es' })).json;
  assert.deepEqual(recordProblems(detail, contract.ServerDetail), []);
  assert.equal(detail.lang, 'es');
  const history = (await standIn.request('GET', `/v1/servers/${generated.slug}/history?range=7d`)).json;
  assert.deepEqual(recordProblems(history, contract.ServerHistory), []);
  assert.equal((await standIn.request('PUT', `/v1/me/favorites/${generated.id}`, { token, body: {} })).status, 204);
  assert.ok((await standIn.request('GET', '/v1/me/favorites', { token })).json.some((s) => s.id === generated.id));

  await standIn.scenario({ catalogSize: 200 });
  assert.deepEqual((await standIn.request('GET', '/v1/servers', { token })).json.map((s) => s.id), list.map((s) => s.id), 'the same servers every time');

  await standIn.scenario({ catalogSize: null });
  assert.equal((await standIn.request('GET', '/v1/servers')).json.length, 12);
  assert.equal((await standIn.request('GET', `/v1/servers/${generated.slug}`)).status, 404);
  assert.ok(!(await standIn.request('GET', '/v1/me/favorites', { token })).json.some((s) => s.id === generated.id));
});

test('paymentMethods closes purchases or limits the methods offered', async () => {
  const token = standIn.tokenFor();
  await standIn.request('DELETE', `/v1/cart/items/${KNIGHT_RANK}`, { token });

  await standIn.scenario({ paymentMethods: [] });
  const info = (await standIn.request('GET', '/v1/platform')).json;
  assert.deepEqual([info.paymentMethods, info.paymentsAvailable], [[], false]);
  const cart = (await standIn.request('GET', '/v1/cart', { token, locale: 'en' })).json;
  assert.deepEqual(cart.problems, ['Payments are temporarily unavailable.']);
  const closed = await standIn.request('POST', '/v1/checkout', { token, body: { acceptTerms: true, immediateDelivery: true } });
  assert.deepEqual([closed.status, closed.json.error.code], [409, 'payments_unavailable']);

  await standIn.scenario({ paymentMethods: ['card'] });
  assert.deepEqual((await standIn.request('GET', '/v1/platform')).json.paymentMethods, ['card']);
  const crypto = await standIn.request('POST', '/v1/checkout', { token, body: { acceptTerms: true, immediateDelivery: true, method: 'crypto' } });
  assert.equal(crypto.status, 400);
  assert.deepEqual(Object.keys(crypto.json.error.details.fields), ['method']);
  const card = await standIn.request('POST', '/v1/checkout', { token, body: { acceptTerms: true, immediateDelivery: true } });
  assert.equal(card.status, 201, 'method and return target default to card and web');
  assert.equal(card.json.checkoutUrl, `${standIn.origin}/checkout/${card.json.orderId}`);
});
