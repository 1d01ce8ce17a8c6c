// The checkout page the launcher opens in the browser: what it shows, and its three ways to settle the
// payment, as a person would click them (a form post, then the page again).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn, IVANKA_ID } from './harness.mjs';

const standIn = useStandIn();

const CHAT_TAG = '7eed6109-55f1-40bc-966a-c35d8fd82058';
// Ivanka's seeded cart holds a product she cannot buy (it needs a Minecraft account)
const KNIGHT_RANK = 'a45ea97c-84e0-46a2-9b4c-94b1e841a255';
const CHECKOUT = { acceptTerms: true, immediateDelivery: true, method: 'card', returnTo: 'launcher' };

async function pendingOrder(token, method = 'card') {
  await standIn.request('DELETE', `/v1/cart/items/${KNIGHT_RANK}`, { token });
  await standIn.request('PUT', '/v1/cart/items', { token, body: { productId: CHAT_TAG, quantity: 1 } });
  const reply = await standIn.request('POST', '/v1/checkout', { token, body: { ...CHECKOUT, method } });
  assert.equal(reply.status, 201);
  return reply.json;
}

// The page's form as a browser would send it: its action, and the button's name and value.
async function clickOutcome(checkoutUrl, outcome) {
  const html = await (await fetch(checkoutUrl)).text();
  const action = /<form method=post action="([^"]+)">/.exec(html)?.[1];
  assert.ok(action, 'the pending page has a form');
  assert.match(html, new RegExp(`<button id=${outcome} name=outcome value=${outcome}>`));
  return fetch(new URL(action, checkoutUrl), {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ outcome }).toString(),
    redirect: 'manual',
  });
}

test('the page of a pending order shows its lines, total and the three outcomes', async () => {
  const token = standIn.tokenFor(IVANKA_ID);
  const { orderId, checkoutUrl } = await pendingOrder(token);
  const reply = await fetch(checkoutUrl);
  assert.equal(reply.status, 200);
  assert.match(reply.headers.get('content-type'), /^text\/html/);
  const html = await reply.text();
  for (const part of [orderId, 'Chat tag × 1', '€1.49', 'id=status>pending<', 'id=paid', 'id=failed', 'id=expired']) {
    assert.ok(html.includes(part), part);
  }
  assert.ok(html.includes(`action="/checkout/${orderId}?returnTo=launcher"`), 'the form keeps the return target');
});

for (const [outcome, method, granted] of [
  ['paid', 'card', 1],
  ['failed', 'card', 0],
  ['expired', 'crypto', 0],
]) {
  test(`clicking ${outcome} settles the order as ${outcome} and the page then shows only its status`, async () => {
    const token = standIn.tokenFor(IVANKA_ID);
    const items = async () => (await standIn.request('GET', '/v1/me/entitlements', { token })).json.length;
    const before = await items();
    const { orderId, checkoutUrl } = await pendingOrder(token, method);

    const posted = await clickOutcome(checkoutUrl, outcome);
    assert.equal(posted.status, 303);
    assert.equal(posted.headers.get('location'), `/checkout/${orderId}?returnTo=launcher`);

    const order = (await standIn.request('GET', `/v1/me/orders/${orderId}`, { token })).json;
    assert.deepEqual([order.status, order.method, order.checkoutUrl], [outcome, method, null]);
    assert.equal(order.paidAt !== null, outcome === 'paid');
    assert.equal(await items(), before + granted);

    const after = await (await fetch(new URL(posted.headers.get('location'), checkoutUrl))).text();
    assert.ok(after.includes(`id=status>${outcome}<`));
    assert.ok(!after.includes('<form'), 'a settled payment offers nothing to click');
    assert.ok(after.includes('id=return'), 'the launcher is named as the way back');
  });
}

test('refusals: a settled order, an unknown outcome, an unknown order', async () => {
  const token = standIn.tokenFor(IVANKA_ID);
  const { orderId, checkoutUrl } = await pendingOrder(token);
  const post = (path, outcome) =>
    fetch(standIn.origin + path, {
      method: 'POST',
      headers: { 'content-type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({ outcome }).toString(),
      redirect: 'manual',
    });

  assert.equal((await post(`/checkout/${orderId}`, 'refunded')).status, 400);
  assert.equal((await standIn.request('GET', `/v1/me/orders/${orderId}`, { token })).json.status, 'pending');
  assert.equal((await clickOutcome(checkoutUrl, 'paid')).status, 303);
  assert.equal((await post(`/checkout/${orderId}`, 'failed')).status, 409, 'a payment is settled once');
  assert.equal((await standIn.request('GET', `/v1/me/orders/${orderId}`, { token })).json.status, 'paid');

  const missing = '00000000-0000-4000-8000-000000000000';
  assert.equal((await fetch(`${standIn.origin}/checkout/${missing}`)).status, 404);
  assert.equal((await post(`/checkout/${missing}`, 'paid')).status, 404);
});
