// What the screens change: favourites, the cart and checkout up to a paid order with its items, the
// profile, news marked seen, and the launch history. Each test signs in an account of its own choosing;
// the tests of one file share a world, so each leaves behind only what later tests do not read.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn, IVANKA_ID, MAREK_ID } from './harness.mjs';
import { contract, recordProblems } from './interface-contract.mjs';

const standIn = useStandIn();

const SERVER = {
  surf: 'd7f11a09-6ce7-414c-be85-9c72c3843d44',
  rustMain: '8245f60a-1c3e-4284-b553-374f45068244',
};
const PRODUCT = {
  rustVip: '041d090a-6788-4b6d-b284-2ab3d54def85',
  knightRank: 'a45ea97c-84e0-46a2-9b4c-94b1e841a255',
  chatTag: '7eed6109-55f1-40bc-966a-c35d8fd82058',
  architectOffSale: 'dd6a53d5-d8b1-412f-a4d6-3cc9fb3f0d7c',
};
const CHECKOUT = { acceptTerms: true, immediateDelivery: true, method: 'card', returnTo: 'launcher' };

test('favourite toggle: add, list newest first with the flag, remove; both idempotent', async () => {
  const token = standIn.tokenFor();
  const favourites = async () => (await standIn.request('GET', '/v1/me/favorites', { token })).json;
  const flag = async () => (await standIn.request('GET', '/v1/servers/velka-cs2-surf', { token })).json.favorite;

  assert.equal(await flag(), false);
  for (let i = 0; i < 2; i++) {
    assert.equal((await standIn.request('PUT', `/v1/me/favorites/${SERVER.surf}`, { token, body: {} })).status, 204);
  }
  const added = await favourites();
  assert.equal(added[0].id, SERVER.surf);
  assert.equal(added.filter((s) => s.id === SERVER.surf).length, 1);
  assert.ok(added.every((s) => s.favorite === true));
  assert.equal(await flag(), true);

  for (let i = 0; i < 2; i++) {
    assert.equal((await standIn.request('DELETE', `/v1/me/favorites/${SERVER.surf}`, { token })).status, 204);
  }
  assert.ok(!(await favourites()).some((s) => s.id === SERVER.surf));
  assert.equal(await flag(), false);

  const unknown = await standIn.request('PUT', '/v1/me/favorites/00000000-0000-4000-8000-000000000000', { token, body: {} });
  assert.equal(unknown.status, 404);
});

test('favourites belong to one account', async () => {
  await standIn.request('PUT', `/v1/me/favorites/${SERVER.surf}`, { token: standIn.tokenFor(MAREK_ID), body: {} });
  const ivanka = (await standIn.request('GET', '/v1/me/favorites', { token: standIn.tokenFor(IVANKA_ID) })).json;
  assert.ok(!ivanka.some((s) => s.id === SERVER.surf));
  await standIn.request('DELETE', `/v1/me/favorites/${SERVER.surf}`, { token: standIn.tokenFor(MAREK_ID) });
});

test('cart to paid order: problems block checkout, the order tracks its payment, paying grants the items', async () => {
  const token = standIn.tokenFor();
  const locale = 'en';

  const seeded = (await standIn.request('GET', '/v1/cart', { token, locale })).json;
  assert.deepEqual(seeded.problems, ['Link your Minecraft account on the website to buy “Knight rank for 30 days”.']);
  const blocked = await standIn.request('POST', '/v1/checkout', { token, locale, body: CHECKOUT });
  assert.equal(blocked.status, 409);
  assert.equal(blocked.json.error.code, 'cart_problems');
  assert.deepEqual(blocked.json.error.details.problems, seeded.problems);

  const removed = await standIn.request('DELETE', `/v1/cart/items/${PRODUCT.knightRank}`, { token, locale });
  assert.deepEqual(recordProblems(removed.json, contract.Cart), []);
  assert.deepEqual(removed.json.problems, []);

  const set = await standIn.request('PUT', '/v1/cart/items', { token, body: { productId: PRODUCT.chatTag, quantity: 2 } });
  assert.deepEqual(recordProblems(set.json, contract.Cart), []);
  const again = (await standIn.request('PUT', '/v1/cart/items', { token, body: { productId: PRODUCT.chatTag, quantity: 1 } })).json;
  assert.deepEqual(again.items.map((i) => [i.productId, i.quantity, i.lineTotalCents]), [
    [PRODUCT.rustVip, 1, 499],
    [PRODUCT.chatTag, 1, 149],
  ]);
  assert.equal(again.totalCents, 648);

  const checkout = await standIn.request('POST', '/v1/checkout', { token, body: CHECKOUT });
  assert.equal(checkout.status, 201);
  assert.deepEqual(recordProblems(checkout.json, contract.CheckoutReply), []);
  assert.equal(checkout.json.checkoutUrl, `${standIn.origin}/checkout/${checkout.json.orderId}?returnTo=launcher`);
  assert.deepEqual((await standIn.request('GET', '/v1/cart', { token })).json.items, [], 'checkout empties the cart');

  const orderPath = `/v1/me/orders/${checkout.json.orderId}`;
  const pending = (await standIn.request('GET', orderPath, { token, locale })).json;
  assert.deepEqual(recordProblems(pending, contract.Order), []);
  assert.deepEqual([pending.status, pending.totalCents, pending.method, pending.paidAt], ['pending', 648, 'card', null]);
  assert.equal(pending.checkoutUrl, checkout.json.checkoutUrl);
  assert.deepEqual(pending.items.map((i) => i.title), ['VIP for 30 days', 'Chat tag']);
  assert.equal((await standIn.request('GET', '/v1/me/orders', { token })).json[0].id, pending.id, 'newest first');

  const settled = await standIn.request('POST', `/__orders/${pending.id}`, { body: { status: 'paid' } });
  assert.equal(settled.status, 200);
  const paid = (await standIn.request('GET', orderPath, { token })).json;
  assert.equal(paid.status, 'paid');
  assert.equal(paid.checkoutUrl, null);
  assert.ok(Date.parse(paid.paidAt) >= Date.parse(paid.createdAt));
  assert.deepEqual(paid.deliveries.map((d) => [d.action, d.status]), [['grant', 'delivered'], ['grant', 'delivered']]);

  const items = (await standIn.request('GET', '/v1/me/entitlements', { token, locale })).json;
  const chatTag = items.find((e) => e.title === 'Chat tag');
  assert.deepEqual([chatTag.status, chatTag.source, chatTag.expiresAt], ['active', 'order', null]);

  const other = await standIn.request('GET', orderPath, { token: standIn.tokenFor(MAREK_ID) });
  assert.equal(other.status, 404, 'another account does not see the order');
});

test('an order that ends unpaid keeps its items ungranted', async () => {
  const token = standIn.tokenFor(IVANKA_ID);
  await standIn.request('PUT', '/v1/cart/items', { token, body: { productId: PRODUCT.rustVip, quantity: 1 } });
  const { orderId } = (await standIn.request('POST', '/v1/checkout', { token, body: { ...CHECKOUT, method: 'crypto' } })).json;
  const before = (await standIn.request('GET', '/v1/me/entitlements', { token })).json.length;
  for (const status of ['expired', 'failed']) {
    await standIn.request('POST', `/__orders/${orderId}`, { body: { status } });
    const order = (await standIn.request('GET', `/v1/me/orders/${orderId}`, { token })).json;
    assert.deepEqual([order.status, order.method, order.paidAt, order.checkoutUrl], [status, 'crypto', null, null]);
  }
  assert.equal((await standIn.request('GET', '/v1/me/entitlements', { token })).json.length, before);
  assert.equal((await standIn.request('POST', `/__orders/${orderId}`, { body: { status: 'lost' } })).status, 400);
  assert.equal((await standIn.request('POST', '/__orders/nope', { body: { status: 'paid' } })).status, 404);
});

test('cart and checkout refusals', async () => {
  const token = standIn.tokenFor(MAREK_ID);
  const cases = [
    ['PUT', '/v1/cart/items', { productId: PRODUCT.chatTag, quantity: 11 }, 400, 'validation_failed', 'quantity'],
    ['PUT', '/v1/cart/items', { productId: PRODUCT.chatTag, quantity: 1.5 }, 400, 'validation_failed', 'quantity'],
    ['PUT', '/v1/cart/items', { productId: 'vip', quantity: 1 }, 400, 'validation_failed', 'productId'],
    ['PUT', '/v1/cart/items', { productId: '00000000-0000-4000-8000-000000000000', quantity: 1 }, 404, 'product_not_found'],
    ['PUT', '/v1/cart/items', { productId: PRODUCT.architectOffSale, quantity: 1 }, 409, 'product_unavailable'],
    ['POST', '/v1/checkout', { ...CHECKOUT, acceptTerms: false }, 400, 'validation_failed', 'acceptTerms'],
    ['POST', '/v1/checkout', { ...CHECKOUT, immediateDelivery: false }, 400, 'validation_failed', 'immediateDelivery'],
    ['POST', '/v1/checkout', { ...CHECKOUT, method: 'cash' }, 400, 'validation_failed', 'method'],
    ['POST', '/v1/checkout', CHECKOUT, 409, 'cart_empty'],
  ];
  for (const [method, path, body, status, code, field] of cases) {
    const reply = await standIn.request(method, path, { token, body });
    const label = `${method} ${path} ${JSON.stringify(body)}`;
    assert.equal(reply.status, status, label);
    assert.equal(reply.json.error.code, code, label);
    if (field) assert.deepEqual(Object.keys(reply.json.error.details.fields), [field], label);
  }
  for (const rawBody of ['{"productId":', '']) {
    const reply = await standIn.request('PUT', '/v1/cart/items', { token, rawBody });
    assert.equal(reply.status, 400, rawBody);
    assert.equal(reply.json.error.code, rawBody ? 'bad_json' : 'validation_failed', rawBody);
  }
});

test('a cart of a product whose account is not linked reports it, and Steam products need Steam', async () => {
  const token = standIn.tokenFor(MAREK_ID);
  const cart = (await standIn.request('PUT', '/v1/cart/items', { token, locale: 'es', body: { productId: PRODUCT.rustVip, quantity: 1 } })).json;
  assert.deepEqual(cart.problems, ['Vincula tu cuenta de Steam en la web para comprar «VIP durante 30 días».']);
  await standIn.request('DELETE', `/v1/cart/items/${PRODUCT.rustVip}`, { token });
});

test('profile changes are validated field by field and applied all or nothing', async () => {
  const token = standIn.tokenFor(MAREK_ID);
  const webp = (n) => 'data:image/webp;base64,' + 'A'.repeat(n);
  const refused = [
    [{ displayName: ' a ' }, 'displayName'],
    [{ displayName: 'x'.repeat(33) }, 'displayName'],
    [{ displayName: 'Ma\u200brek' }, 'displayName'],
    [{ displayName: 42 }, 'displayName'],
    [{ bio: 'b'.repeat(161) }, 'bio'],
    [{ locale: 'de' }, 'locale'],
    [{ profileAccent: 'red' }, 'profileAccent'],
    [{ wipeEmails: 'yes' }, 'wipeEmails'],
    [{ avatarDataUrl: 'data:image/png;base64,AAAA' }, 'avatarDataUrl'],
    [{ avatarDataUrl: webp(87_407 - 23 + 4) }, 'avatarDataUrl'],
    [{ avatarDataUrl: webp(200_001) }, 'avatarDataUrl'],
  ];
  const original = (await standIn.request('GET', '/v1/me', { token })).json;
  for (const [body, field] of refused) {
    const reply = await standIn.request('PATCH', '/v1/me', { token, locale: 'en', body: { ...body, wipeEmails: body.wipeEmails ?? true } });
    assert.equal(reply.status, 400, JSON.stringify(body).slice(0, 80));
    assert.equal(reply.json.error.code, 'validation_failed');
    assert.deepEqual(Object.keys(reply.json.error.details.fields), [field], JSON.stringify(body).slice(0, 80));
  }
  assert.deepEqual((await standIn.request('GET', '/v1/me', { token })).json, original, 'nothing of a refused change is kept');

  const change = { displayName: '  Marek D.  ', bio: ' Support by day, surfer by night. ', profileAccent: 'violet', locale: 'es', wipeEmails: true, avatarDataUrl: webp(87_384) };
  const updated = await standIn.request('PATCH', '/v1/me', { token, body: change });
  assert.equal(updated.status, 200);
  assert.deepEqual(recordProblems(updated.json, contract.CurrentUser), []);
  assert.deepEqual(
    [updated.json.displayName, updated.json.bio, updated.json.profileAccent, updated.json.locale, updated.json.avatarDataUrl.length],
    ['Marek D.', 'Support by day, surfer by night.', 'violet', 'es', 87_407],
  );
  assert.deepEqual((await standIn.request('GET', '/v1/me', { token })).json, updated.json);

  const removed = (await standIn.request('PATCH', '/v1/me', { token, body: { avatarDataUrl: null } })).json;
  assert.equal(removed.avatarDataUrl, null);
});

test('unread news count what appeared since the account last looked, and marking them seen clears it', async () => {
  const token = standIn.tokenFor();
  const unread = async () => (await standIn.request('GET', '/v1/me/news/unread', { token })).json;
  const news = (await standIn.request('GET', '/v1/news?limit=50')).json;
  const before = await unread();
  assert.equal(before.count, news.filter((n) => Date.parse(n.publishedAt) > Date.parse(before.since)).length);
  assert.equal(before.count, 2);
  assert.equal((await standIn.request('POST', '/v1/me/news/seen', { token, body: {} })).status, 204);
  const after = await unread();
  assert.equal(after.count, 0);
  assert.ok(Date.parse(after.since) > Date.parse(before.since));

  const newcomer = (await standIn.request('GET', '/v1/me/news/unread', { token: standIn.tokenFor(MAREK_ID) })).json;
  const me = (await standIn.request('GET', '/v1/me', { token: standIn.tokenFor(MAREK_ID) })).json;
  assert.equal(newcomer.since, me.createdAt, 'an account that never looked counts from its creation');
});

test('a reported launch heads the launch history', async () => {
  const token = standIn.tokenFor();
  const record = { detail: 'manual_address', outcome: 'launch_requested', serverId: SERVER.rustMain };
  const reply = await standIn.request('POST', '/v1/me/launches', { token, body: record });
  assert.equal(reply.status, 201);
  const [latest] = (await standIn.request('GET', '/v1/me/launches', { token })).json;
  assert.deepEqual(
    [latest.serverId, latest.serverSlug, latest.serverName, latest.outcome, latest.detail],
    [SERVER.rustMain, 'velka-rust-main', 'Velka Rust | Main', 'launch_requested', 'manual_address'],
  );
  const refused = [
    [{ serverId: SERVER.rustMain, outcome: 'launched' }, 400],
    [{ serverId: 'rust-main', outcome: 'failed' }, 400],
    [{ serverId: SERVER.rustMain, outcome: 'failed', detail: 'x'.repeat(501) }, 400],
    [{ serverId: '00000000-0000-4000-8000-000000000000', outcome: 'failed' }, 404],
  ];
  for (const [body, status] of refused) {
    assert.equal((await standIn.request('POST', '/v1/me/launches', { token, body })).status, status, JSON.stringify(body).slice(0, 80));
  }
});
