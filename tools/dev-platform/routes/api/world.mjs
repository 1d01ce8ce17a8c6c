// The stand-in's mutable world, seeded once from data/ when the first module asks for it:
//   platform.state.startedAt     ms; seeded "ago" offsets are counted from it
//   platform.state.accounts      user id -> {user, bans, favorites, cart, launches, newsSeenAt}
//   platform.state.orders        order id -> order (internal form, see orders.mjs)
//   platform.state.entitlements  list of items owned by accounts
//   platform.state.tokens        see tokens.mjs
import { accounts } from '../../data/accounts.mjs';
import { orders, entitlements } from '../../data/purchases.mjs';
import { products } from '../../data/products.mjs';
import { stableUuid } from '../../data/ids.mjs';
import { tokenTable } from './tokens.mjs';

const priceOf = (productId) => products.find((p) => p.id === productId).priceCents;
const at = (t0, ago) => (ago == null ? null : t0 - ago);

function seedDelivery(t0, ownerId, d, i) {
  return {
    id: stableUuid(`delivery-${ownerId}-${i}`),
    action: d.action,
    status: d.status,
    attempts: d.attempts,
    lastError: d.lastError,
    deliveredAt: at(t0, d.deliveredAgo),
    nextAttemptAt: d.nextAttemptIn == null ? null : t0 + d.nextAttemptIn,
  };
}

export function world(platform) {
  const s = platform.state;
  if (s.accounts) return s;
  const t0 = Date.now();
  s.startedAt = t0;
  s.accounts = new Map(
    accounts.map((a) => [
      a.user.id,
      {
        user: structuredClone({ ...a.user, createdAt: a.user.createdAt ?? new Date(t0 - a.createdAgo).toISOString() }),
        bans: a.bans.map((b) => ({ ...b, endsAt: b.endsIn == null ? null : t0 + b.endsIn })),
        favorites: [...a.favorites],
        cart: a.cart.map((line) => ({ ...line })),
        launches: a.launches.map((l) => ({ serverId: l.serverId, outcome: l.outcome, detail: l.detail, at: t0 - l.ago })),
        newsSeenAt: at(t0, a.newsSeenAgo),
      },
    ]),
  );
  s.orders = new Map(
    orders.map((o) => [
      o.id,
      {
        id: o.id,
        userId: o.userId,
        kind: o.kind,
        status: o.status,
        method: o.method,
        returnTo: o.returnTo,
        createdAt: t0 - o.ago,
        paidAt: at(t0, o.paidAgo),
        lines: o.lines.map((l) => ({ ...l, unitPriceCents: priceOf(l.productId) })),
        amountCents: o.amountCents ?? null,
        refundedCents: o.refundedCents,
        deliveries: o.deliveries.map((d, i) => seedDelivery(t0, o.id, d, i)),
      },
    ]),
  );
  s.entitlements = entitlements.map((e) => ({
    id: e.id,
    userId: e.userId,
    productId: e.productId,
    orderId: null,
    status: e.status,
    source: e.source,
    startsAt: at(t0, e.startsAgo),
    expiresAt: e.expiresIn == null ? null : t0 + e.expiresIn,
    delivery: e.delivery ? seedDelivery(t0, e.id, e.delivery, 0) : null,
  }));
  tokenTable(platform);
  return s;
}

export function account(platform, userId) {
  return world(platform).accounts.get(userId) ?? null;
}

/** The account's bans in force now (`endsAt` null: permanent). */
export function activeBans(acc, now = Date.now()) {
  return acc.bans.filter((b) => b.endsAt === null || b.endsAt > now);
}
