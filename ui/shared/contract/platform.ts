import { z } from 'zod/mini';
import { Currency, PaymentMethod } from './enums';

export const PlatformInfo = z.object({
  name: z.string(),
  owner: z.string(),
  ownerShort: z.string(),
  operator: z.string(),
  contactEmail: z.string(),
  operatorTaxId: z.string(),
  operatorAddress: z.string(),
  operatorRegistry: z.string(),
  currency: Currency,
  paymentProvider: z.nullable(z.string()),
  cryptoProvider: z.nullable(z.string()),
  paymentMethods: z.array(PaymentMethod),
  paymentsAvailable: z.boolean(),
  paymentsTestMode: z.boolean(),
  subscriptionsAvailable: z.boolean(),
  hasDemoServers: z.boolean(),
  publicBans: z.optional(z.enum(['off', 'stats', 'list'])),
  banRetentionDays: z.optional(z.int().check(z.positive())),
});
export type PlatformInfo = z.infer<typeof PlatformInfo>;

// Any reply with status 400 or more.
export const ApiErrorBody = z.object({
  error: z.object({ code: z.string(), message: z.string(), details: z.optional(z.unknown()) }),
});
export type ApiErrorBody = z.infer<typeof ApiErrorBody>;
