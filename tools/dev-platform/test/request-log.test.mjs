// The request log that tests read to see what the launcher sent: every API request with its method,
// path, query, headers and body; the stand-in's own /__ endpoints stay out of it.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn } from './harness.mjs';

const standIn = useStandIn();
const log = async () => (await standIn.request('GET', '/__log')).json;

beforeEach(() => standIn.request('POST', '/__log/clear'));

test('API requests are logged as sent, the launcher path and the preview path alike', async () => {
  const token = standIn.tokenFor();
  await standIn.request('GET', '/v1/servers?game=rust&sort=name', { token, locale: 'es' });
  await standIn.request('PUT', '/v1/cart/items', { token, body: { productId: '7eed6109-55f1-40bc-966a-c35d8fd82058', quantity: 1 } });
  await standIn.request('GET', '/preview-api/v1/news?limit=50', { locale: 'en' });

  const entries = await log();
  assert.deepEqual(
    entries.map((e) => [e.method, e.path, e.query]),
    [
      ['GET', '/v1/servers', '?game=rust&sort=name'],
      ['PUT', '/v1/cart/items', ''],
      ['GET', '/preview-api/v1/news', '?limit=50'],
    ],
  );
  assert.equal(entries[0].headers.authorization, `Bearer ${token}`);
  assert.equal(entries[0].headers['x-locale'], 'es');
  assert.deepEqual(JSON.parse(entries[1].body), { productId: '7eed6109-55f1-40bc-966a-c35d8fd82058', quantity: 1 });
  assert.equal(entries[2].headers.authorization, undefined);
  assert.ok(entries.every((e) => Number.isFinite(e.at)));
});

test('refused and failed requests are logged too, scenario switches and log reads are not', async () => {
  await standIn.scenario({ apiFail: 503 });
  await standIn.request('GET', '/v1/me', { headers: { authorization: 'Bearer revoked-or-never-issued' } });
  await standIn.scenario({ apiFail: null });
  await standIn.request('GET', '/v1/no-such-route');
  await log();
  assert.deepEqual((await log()).map((e) => e.path), ['/v1/me', '/v1/no-such-route']);
});

test('clearing empties the log', async () => {
  await standIn.request('GET', '/v1/platform');
  assert.equal((await log()).length, 1);
  await standIn.request('POST', '/__log/clear');
  assert.deepEqual(await log(), []);
});
