import { z } from 'zod/mini';
import { BIO_MAX } from './account';
import { GameId, Locale, PaymentMethod, ProfileAccent, Region, ReturnTo, ServerSort } from './enums';

// Records the interface sends. The limits are the platform's; the interface keeps to them itself.
const noControlOrFormat = /^[^\p{Cc}\p{Cf}]*$/u;

export const ProfileUpdate = z.object({
  displayName: z.optional(z.string().check(z.trim(), z.minLength(2), z.maxLength(32), z.regex(noControlOrFormat))),
  locale: z.optional(Locale),
  wipeEmails: z.optional(z.boolean()),
  bio: z.optional(z.string().check(z.trim(), z.maxLength(BIO_MAX))),
  profileAccent: z.optional(ProfileAccent),
  // null removes the avatar
  avatarDataUrl: z.optional(z.nullable(z.string().check(z.maxLength(200_000)))),
});
export type ProfileUpdate = z.input<typeof ProfileUpdate>;

export const CartItemSet = z.object({ productId: z.uuid(), quantity: z.int().check(z.gte(1), z.lte(10)) });
export type CartItemSet = z.infer<typeof CartItemSet>;

export const CheckoutRequest = z.object({
  acceptTerms: z.literal(true),
  immediateDelivery: z.literal(true),
  method: z._default(PaymentMethod, 'card'),
  returnTo: z._default(ReturnTo, 'web'),
});
export type CheckoutRequest = z.input<typeof CheckoutRequest>;

export const ServerListQuery = z.object({
  q: z.optional(z.string().check(z.trim(), z.maxLength(64))),
  game: z.optional(GameId),
  region: z.optional(Region),
  mode: z.optional(z.string().check(z.maxLength(32))),
  status: z.optional(z.enum(['online', 'offline'])),
  favorites: z.optional(z.enum(['true', 'false'])),
  sort: z._default(ServerSort, 'recommended'),
});
export type ServerListQuery = z.input<typeof ServerListQuery>;
