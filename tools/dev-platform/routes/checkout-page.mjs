// The payment provider's checkout page as the launcher opens it in the system browser: the order's
// lines and total, and three buttons that settle the payment the way the provider would report it
// (paid, failed, or expired without a payment). The page is reached only through the order's
// unguessable id, as a provider's hosted page is; it needs no sign-in.
//
//   GET  /checkout/:orderId[?returnTo=launcher]   the page; a settled order shows its status only
//   POST /checkout/:orderId                       form field outcome = paid | failed | expired; answers
//                                                 303 back to the page (409 when the order is no
//                                                 longer pending, 400 for another outcome)
import { orderTotal, orderView, setOrderStatus } from './api/orders.mjs';
import { world } from './api/world.mjs';

export const CHECKOUT_OUTCOMES = ['paid', 'failed', 'expired'];
const BUTTON_TEXT = { paid: 'Pay', failed: 'Decline the payment', expired: 'Let the payment expire' };

const escapeHtml = (text) =>
  String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

function sendHtml(res, status, html, headers = {}) {
  res.writeHead(status, {
    'content-type': 'text/html; charset=utf-8',
    'content-length': Buffer.byteLength(html),
    'cache-control': 'no-store',
    ...headers,
  });
  res.end(html);
}

const page = (body) =>
  `<!doctype html><html lang=en><meta charset=utf-8><title>KELU Velka checkout</title>` +
  `<body style="font-family:system-ui;margin:3rem">${body}</body></html>`;

const euros = (cents) => `€${(cents / 100).toFixed(2)}`;

function checkoutPage(platform, order, returnTo) {
  const view = orderView(platform, order, 'en');
  const lines = view.items
    .map((item) => `<li>${escapeHtml(item.title)} × ${item.quantity}: ${euros(item.unitPriceCents * item.quantity)}</li>`)
    .join('');
  const head =
    `<h1>KELU Velka checkout</h1>` +
    `<p>Order <code id=order>${escapeHtml(order.id)}</code>, paid by <span id=method>${escapeHtml(order.method)}</span></p>` +
    `<ul id=lines>${lines}</ul><p>Total: <strong id=total>${euros(orderTotal(order))}</strong></p>` +
    `<p>Status: <strong id=status>${escapeHtml(order.status)}</strong></p>`;
  if (order.status !== 'pending') {
    const back = returnTo === 'launcher' ? '<p id=return>You can return to the KELU Velka launcher now.</p>' : '';
    return page(head + back);
  }
  const buttons = CHECKOUT_OUTCOMES.map(
    (outcome) => `<button id=${outcome} name=outcome value=${outcome}>${BUTTON_TEXT[outcome]}</button>`,
  ).join(' ');
  const query = returnTo === 'launcher' ? '?returnTo=launcher' : '';
  return page(`${head}<form method=post action="/checkout/${escapeHtml(order.id)}${query}">${buttons}</form>`);
}

const missingPage = () => page('<h1>There is no such payment.</h1>');

export default function register(platform) {
  platform.route('GET', '/checkout/:orderId', (req, res, { params, url }) => {
    const order = world(platform).orders.get(params.orderId);
    if (!order) return sendHtml(res, 404, missingPage());
    sendHtml(res, 200, checkoutPage(platform, order, url.searchParams.get('returnTo')));
  });

  platform.route('POST', '/checkout/:orderId', (req, res, { params, url, body }) => {
    const order = world(platform).orders.get(params.orderId);
    if (!order) return sendHtml(res, 404, missingPage());
    const outcome = new URLSearchParams(body.toString('utf8')).get('outcome');
    if (!CHECKOUT_OUTCOMES.includes(outcome)) {
      return sendHtml(res, 400, page(`<h1>Choose one of: ${CHECKOUT_OUTCOMES.join(', ')}.</h1>`));
    }
    // A provider settles a payment once; a second answer from a stale tab changes nothing.
    if (order.status !== 'pending') {
      return sendHtml(res, 409, page(`<h1>This payment is already ${escapeHtml(order.status)}.</h1>`));
    }
    setOrderStatus(platform, order.id, outcome);
    sendHtml(res, 303, '', { location: `/checkout/${encodeURIComponent(order.id)}${url.search}` });
  });
}
