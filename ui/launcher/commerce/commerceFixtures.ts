import type { Cart, CartLine, Entitlement, Order, Product } from '../../shared/contract/commerce';

export function productFixture(over: Partial<Product> = {}): Product {
  return {
    id: 'p-vip',
    sku: 'VIP',
    gameId: 'rust',
    serverId: 's-1',
    serverName: 'Velka Rust | Main',
    category: 'privilege',
    title: 'VIP for 30 days',
    description: '',
    priceCents: 499,
    currency: 'EUR',
    durationDays: 30,
    requiresSteam: false,
    requiresLinkedAccount: null,
    available: true,
    unavailableReason: null,
    lang: 'en',
    ...over,
  };
}

export function cartFixture(lines: Array<Partial<CartLine> & { product: Product }>, problems: string[] = []): Cart {
  const items = lines.map((line) => ({
    productId: line.product.id,
    quantity: 1,
    lineTotalCents: line.product.priceCents * (line.quantity ?? 1),
    ...line,
  }));
  return { items, totalCents: items.reduce((sum, i) => sum + i.lineTotalCents, 0), currency: 'EUR', problems };
}

export function orderFixture(over: Partial<Order> = {}): Order {
  return {
    id: 'order-1',
    kind: 'purchase',
    status: 'paid',
    totalCents: 499,
    refundedCents: 0,
    currency: 'EUR',
    createdAt: '2026-05-01T10:00:00Z',
    paidAt: '2026-05-01T10:02:00Z',
    method: 'card',
    checkoutUrl: null,
    items: [{ title: 'VIP for 30 days', serverName: null, quantity: 1, unitPriceCents: 499, durationDays: 30 }],
    deliveries: [],
    ...over,
  };
}

export function entitlementFixture(over: Partial<Entitlement> = {}): Entitlement {
  return {
    id: 'e-1',
    title: 'VIP for 30 days',
    serverName: 'Velka Rust | Main',
    status: 'active',
    source: 'order',
    startsAt: '2026-05-01T10:00:00Z',
    expiresAt: '2026-05-31T10:00:00Z',
    delivery: null,
    ...over,
  };
}
