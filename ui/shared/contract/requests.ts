import { z } from 'zod';
import { GameId, Locale, PaymentMethod, ProfileAccent, Region, ReturnTo, ServerSort } from './enums';

// Records the interface sends. The limits are the platform's; the interface keeps to them itself.
const noControlOrFormat = /^[^\p{Cc}\p{Cf}]*$/u;

export const ProfileUpdate = z.object({
  displayName: z.string().trim().min(2).max(32).regex(noControlOrFormat).optional(),
  locale: Locale.optional(),
  wipeEmails: z.boolean().optional(),
  bio: z.string().trim().max(160).optional(),
  profileAccent: ProfileAccent.optional(),
  // null removes the avatar
  avatarDataUrl: z.string().max(200_000).nullable().optional(),
});
export type ProfileUpdate = z.input<typeof ProfileUpdate>;

export const CartItemSet = z.object({ productId: z.uuid(), quantity: z.number().int().min(1).max(10) });
export type CartItemSet = z.infer<typeof CartItemSet>;

export const CheckoutRequest = z.object({
  acceptTerms: z.literal(true),
  immediateDelivery: z.literal(true),
  method: PaymentMethod.default('card'),
  returnTo: ReturnTo.default('web'),
});
export type CheckoutRequest = z.input<typeof CheckoutRequest>;

export const ServerListQuery = z.object({
  q: z.string().trim().max(64).optional(),
  game: GameId.optional(),
  region: Region.optional(),
  mode: z.string().max(32).optional(),
  status: z.enum(['online', 'offline']).optional(),
  favorites: z.enum(['true', 'false']).optional(),
  sort: ServerSort.default('recommended'),
});
export type ServerListQuery = z.input<typeof ServerListQuery>;
