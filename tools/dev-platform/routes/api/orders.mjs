// Orders and the items they grant. An order is made from the cart at checkout and stays pending until
// its payment is settled: the checkout page (or a test, through POST /__orders/:id) calls
// `setOrderStatus`, and paying delivers each line and grants its item.
import { randomUUID } from 'node:crypto';
import { CURRENCY, ORDER_STATUSES } from '../../data/contract.mjs';
import { DAY } from '../../data/time.mjs';
import { world } from './world.mjs';
import { productById, productView } from './shop.mjs';

const isoAt = (ms) => (ms === null ? null : new Date(ms).toISOString());

/** The payment page of a pending order, on the web site's origin. */
export function checkoutUrlFor(platform, order) {
  const query = order.returnTo === 'launcher' ? '?returnTo=launcher' : '';
  return `${platform.origin}/checkout/${order.id}${query}`;
}

export const orderTotal = (order) =>
  order.amountCents ?? order.lines.reduce((sum, l) => sum + l.unitPriceCents * l.quantity, 0);

function deliveryView(d) {
  return {
    id: d.id,
    action: d.action,
    status: d.status,
    attempts: d.attempts,
    lastError: d.lastError,
    deliveredAt: isoAt(d.deliveredAt),
    nextAttemptAt: isoAt(d.nextAttemptAt),
  };
}

/** @returns {import('../../../../ui/shared/contract').Order} */
export function orderView(platform, order, locale) {
  return {
    id: order.id,
    kind: order.kind,
    status: order.status,
    totalCents: orderTotal(order),
    refundedCents: order.refundedCents,
    currency: CURRENCY,
    createdAt: isoAt(order.createdAt),
    paidAt: isoAt(order.paidAt),
    method: order.method,
    checkoutUrl: order.status === 'pending' ? checkoutUrlFor(platform, order) : null,
    items: order.lines.map((line) => {
      const product = productView(platform, productById(line.productId), locale);
      return {
        title: product.title,
        serverName: product.serverName,
        quantity: line.quantity,
        unitPriceCents: line.unitPriceCents,
        durationDays: product.durationDays,
      };
    }),
    deliveries: order.deliveries.map(deliveryView),
  };
}

/** @returns {import('../../../../ui/shared/contract').Entitlement} */
export function entitlementView(platform, ent, locale, now = Date.now()) {
  const product = productView(platform, productById(ent.productId), locale);
  const lapsed = ent.status === 'active' && ent.expiresAt !== null && ent.expiresAt <= now;
  return {
    id: ent.id,
    title: product.title,
    serverName: product.serverName,
    status: lapsed ? 'expired' : ent.status,
    source: ent.source,
    startsAt: isoAt(ent.startsAt),
    expiresAt: isoAt(ent.expiresAt),
    delivery: ent.delivery ? deliveryView(ent.delivery) : null,
  };
}

export function ordersOf(platform, userId) {
  return [...world(platform).orders.values()].filter((o) => o.userId === userId).sort((a, b) => b.createdAt - a.createdAt);
}

export function entitlementsOf(platform, userId) {
  return world(platform)
    .entitlements.filter((e) => e.userId === userId)
    .sort((a, b) => (b.startsAt ?? Infinity) - (a.startsAt ?? Infinity));
}

/** Makes a pending order of the account's cart lines (prices as they are now) and empties the cart. */
export function createOrderFromCart(platform, acc, { method, returnTo }) {
  const order = {
    id: randomUUID(),
    userId: acc.user.id,
    kind: 'purchase',
    status: 'pending',
    method,
    returnTo,
    createdAt: Date.now(),
    paidAt: null,
    lines: acc.cart.map((l) => ({ productId: l.productId, quantity: l.quantity, unitPriceCents: productById(l.productId).priceCents })),
    amountCents: null,
    refundedCents: 0,
    deliveries: [],
  };
  world(platform).orders.set(order.id, order);
  acc.cart = [];
  return order;
}

const newDelivery = (action, now) => ({
  id: randomUUID(),
  action,
  status: 'delivered',
  attempts: 1,
  lastError: null,
  deliveredAt: now,
  nextAttemptAt: null,
});

function grantLines(platform, order, now) {
  for (const line of order.lines) {
    const delivery = newDelivery('grant', now);
    order.deliveries.push(delivery);
    const days = productById(line.productId).durationDays;
    world(platform).entitlements.push({
      id: randomUUID(),
      userId: order.userId,
      productId: line.productId,
      orderId: order.id,
      status: 'active',
      source: 'order',
      startsAt: now,
      expiresAt: days === null ? null : now + days * line.quantity * DAY,
      delivery: { ...delivery },
    });
  }
}

function setGrantedItems(platform, order, status, now) {
  for (const ent of world(platform).entitlements) {
    if (ent.orderId !== order.id) continue;
    ent.status = status;
    if (status === 'revoked') {
      ent.delivery = newDelivery('revoke', now);
      order.deliveries.push({ ...ent.delivery });
    }
  }
}

/**
 * Moves an order to a new status, as the payment provider reports it: "paid" delivers every line and
 * grants its item; "refunded" takes the items back; "disputed" suspends them. Answers the order, or
 * null when there is no such order.
 */
export function setOrderStatus(platform, orderId, status, { refundedCents } = {}) {
  if (!ORDER_STATUSES.includes(status)) throw new Error(`unknown order status: ${status}`);
  const order = world(platform).orders.get(orderId);
  if (!order) return null;
  const now = Date.now();
  if (status === 'paid' && order.paidAt === null) {
    order.paidAt = now;
    grantLines(platform, order, now);
  }
  if (status === 'refunded') {
    order.refundedCents = orderTotal(order);
    setGrantedItems(platform, order, 'revoked', now);
  }
  if (status === 'partially_refunded') order.refundedCents = refundedCents ?? Math.floor(orderTotal(order) / 2);
  if (status === 'disputed') setGrantedItems(platform, order, 'suspended', now);
  order.status = status;
  return order;
}
