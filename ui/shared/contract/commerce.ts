import { z } from 'zod/mini';
import {
  Currency,
  DeliveryStatus,
  EntitlementStatus,
  GameId,
  LinkedProvider,
  Locale,
  OrderKind,
  OrderStatus,
  PaymentMethod,
  ProductCategory,
} from './enums';
import { Cents, Count, Time } from './primitives';

export const Product = z.object({
  id: z.string(),
  sku: z.string(),
  gameId: GameId,
  // null: valid on all servers of the game
  serverId: z.nullable(z.string()),
  serverName: z.nullable(z.string()),
  category: ProductCategory,
  title: z.string(),
  description: z.string(),
  priceCents: Cents,
  currency: Currency,
  // null: permanent
  durationDays: z.nullable(Count),
  requiresSteam: z.boolean(),
  requiresLinkedAccount: z.nullable(LinkedProvider),
  available: z.boolean(),
  unavailableReason: z.nullable(z.string()),
  lang: Locale,
});
export type Product = z.infer<typeof Product>;

export const CartLine = z.object({
  productId: z.string(),
  quantity: Count,
  product: Product,
  lineTotalCents: Cents,
});
export type CartLine = z.infer<typeof CartLine>;

export const Cart = z.object({
  items: z.array(CartLine),
  totalCents: Cents,
  currency: Currency,
  // reasons why the cart cannot be paid now
  problems: z.array(z.string()),
});
export type Cart = z.infer<typeof Cart>;

export const CheckoutReply = z.object({ orderId: z.string(), checkoutUrl: z.string() });
export type CheckoutReply = z.infer<typeof CheckoutReply>;

export const OrderItem = z.object({
  title: z.string(),
  serverName: z.nullable(z.string()),
  quantity: Count,
  unitPriceCents: Cents,
  durationDays: z.nullable(Count),
});
export type OrderItem = z.infer<typeof OrderItem>;

// The delivery errors the interface has texts for; others are shown as still in progress.
export const knownDeliveryErrors = ['steam_not_linked', 'retryable_error', 'permanent_error'] as const;

export const Delivery = z.object({
  id: z.string(),
  action: z.enum(['grant', 'revoke']),
  status: DeliveryStatus,
  attempts: Count,
  lastError: z.nullable(z.string()),
  deliveredAt: z.nullable(Time),
  nextAttemptAt: z.nullable(Time),
});
export type Delivery = z.infer<typeof Delivery>;

export const Order = z.object({
  id: z.string(),
  kind: OrderKind,
  status: OrderStatus,
  totalCents: Cents,
  refundedCents: Cents,
  currency: Currency,
  createdAt: Time,
  paidAt: z.nullable(Time),
  method: PaymentMethod,
  checkoutUrl: z.nullable(z.string()),
  items: z.array(OrderItem),
  deliveries: z.array(Delivery),
});
export type Order = z.infer<typeof Order>;

export const Entitlement = z.object({
  id: z.string(),
  title: z.string(),
  serverName: z.nullable(z.string()),
  status: EntitlementStatus,
  source: z.enum(['order', 'subscription', 'admin']),
  startsAt: z.nullable(Time),
  // null: permanent
  expiresAt: z.nullable(Time),
  delivery: z.nullable(Delivery),
});
export type Entitlement = z.infer<typeof Entitlement>;
