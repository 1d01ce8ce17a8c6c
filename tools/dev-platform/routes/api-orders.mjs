// Order history and items of the signed-in account, and POST /__orders/:id, through which tests settle
// a payment as the provider would: body {"status": "paid"} (any order status; "partially_refunded" may
// carry "refundedCents"). It answers the order as GET /v1/me/orders/:id would, in Ukrainian.
import { apiRoute } from './api/api-route.mjs';
import { entitlementsOf, entitlementView, orderView, ordersOf, setOrderStatus } from './api/orders.mjs';
import { world } from './api/world.mjs';
import { fail } from './api/reply.mjs';
import { ORDER_STATUSES } from '../data/contract.mjs';
import { sendJson } from '../platform.mjs';

export default function register(platform) {
  apiRoute(platform, 'GET', '/me/orders', ({ account, locale }) =>
    ordersOf(platform, account.user.id).map((o) => orderView(platform, o, locale)),
  );

  apiRoute(platform, 'GET', '/me/orders/:id', ({ account, params, locale }) => {
    const order = world(platform).orders.get(params.id);
    if (!order || order.userId !== account.user.id) throw fail(404, 'order_not_found');
    return orderView(platform, order, locale);
  });

  apiRoute(platform, 'GET', '/me/entitlements', ({ account, locale, now }) =>
    entitlementsOf(platform, account.user.id).map((e) => entitlementView(platform, e, locale, now)),
  );

  platform.route('POST', '/__orders/:id', async (req, res, { params, body }) => {
    let change;
    try {
      change = JSON.parse(body.toString('utf8') || '{}');
    } catch {
      return sendJson(res, 400, { error: { code: 'bad_json', message: 'Body is not JSON' } });
    }
    if (!ORDER_STATUSES.includes(change.status)) {
      return sendJson(res, 400, { error: { code: 'bad_status', message: `status must be one of ${ORDER_STATUSES.join(', ')}` } });
    }
    const order = setOrderStatus(platform, params.id, change.status, { refundedCents: change.refundedCents });
    if (!order) return sendJson(res, 404, { error: { code: 'order_not_found', message: 'No such order' } });
    sendJson(res, 200, orderView(platform, order, 'uk'));
  });
}
