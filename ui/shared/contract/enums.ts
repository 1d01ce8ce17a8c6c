import { z } from 'zod/mini';

// Enumerations of the platform's records, values in the platform's order.
export const locales = ['uk', 'en', 'es'] as const;
export const Locale = z.enum(locales);
export type Locale = z.infer<typeof Locale>;

export function isLocale(value: unknown): value is Locale {
  return typeof value === 'string' && (locales as readonly string[]).includes(value);
}

export const Role = z.enum(['user', 'support', 'moderator', 'admin', 'owner']);
export type Role = z.infer<typeof Role>;

export const gameIds = ['rust', 'minecraft', 'cs2'] as const;
export const GameId = z.enum(gameIds);
export type GameId = z.infer<typeof GameId>;

export const GameIntegration = z.enum(['live', 'planned']);
export type GameIntegration = z.infer<typeof GameIntegration>;

export const Ownership = z.enum(['velka', 'partner']);
export type Ownership = z.infer<typeof Ownership>;

export const regions = ['eu-central', 'eu-west', 'eu-east', 'na-east', 'na-west', 'asia'] as const;
export const Region = z.enum(regions);
export type Region = z.infer<typeof Region>;

export const Currency = z.enum(['EUR']);
export type Currency = z.infer<typeof Currency>;

export const OrderStatus = z.enum([
  'pending',
  'paid',
  'failed',
  'expired',
  'refunded',
  'partially_refunded',
  'disputed',
]);
export type OrderStatus = z.infer<typeof OrderStatus>;

export const OrderKind = z.enum(['purchase', 'donation']);
export type OrderKind = z.infer<typeof OrderKind>;

export const PaymentMethod = z.enum(['card', 'crypto']);
export type PaymentMethod = z.infer<typeof PaymentMethod>;

export const DeliveryStatus = z.enum(['pending', 'in_progress', 'delivered', 'failed', 'cancelled']);
export type DeliveryStatus = z.infer<typeof DeliveryStatus>;

export const EntitlementStatus = z.enum(['pending', 'active', 'expired', 'revoked', 'suspended']);
export type EntitlementStatus = z.infer<typeof EntitlementStatus>;

export const ProductCategory = z.enum(['privilege', 'kit', 'cosmetic', 'service']);
export type ProductCategory = z.infer<typeof ProductCategory>;

export const NewsKind = z.enum(['news', 'maintenance', 'patch']);
export type NewsKind = z.infer<typeof NewsKind>;

export const StatusSource = z.enum(['live', 'demo', 'none']);
export type StatusSource = z.infer<typeof StatusSource>;

export const ServerSort = z.enum(['recommended', 'players', 'name', 'newest', 'wiped']);
export type ServerSort = z.infer<typeof ServerSort>;

export const HistoryRange = z.enum(['24h', '7d']);
export type HistoryRange = z.infer<typeof HistoryRange>;

export const profileAccents = ['ember', 'cyan', 'violet', 'emerald'] as const;
export const ProfileAccent = z.enum(profileAccents);
export type ProfileAccent = z.infer<typeof ProfileAccent>;

export const ReturnTo = z.enum(['web', 'launcher']);
export type ReturnTo = z.infer<typeof ReturnTo>;

export const RestrictionScope = z.enum(['server', 'game', 'platform']);
export type RestrictionScope = z.infer<typeof RestrictionScope>;

export const LinkedProvider = z.enum(['steam', 'minecraft']);
export type LinkedProvider = z.infer<typeof LinkedProvider>;

// What a launch attempt came to, as the launch report tells the platform and the launch history lists it.
export const LaunchRecordOutcome = z.enum(['launch_requested', 'client_missing', 'failed']);
export type LaunchRecordOutcome = z.infer<typeof LaunchRecordOutcome>;

export const WipeSource = z.enum(['schedule', 'manual']);
export type WipeSource = z.infer<typeof WipeSource>;
