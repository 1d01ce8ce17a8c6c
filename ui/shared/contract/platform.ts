import { z } from 'zod';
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
  paymentProvider: z.string().nullable(),
  cryptoProvider: z.string().nullable(),
  paymentMethods: z.array(PaymentMethod),
  paymentsAvailable: z.boolean(),
  paymentsTestMode: z.boolean(),
  subscriptionsAvailable: z.boolean(),
  hasDemoServers: z.boolean(),
  publicBans: z.enum(['off', 'stats', 'list']).optional(),
  banRetentionDays: z.number().int().positive().optional(),
});
export type PlatformInfo = z.infer<typeof PlatformInfo>;

// Any reply with status 400 or more.
export const ApiErrorBody = z.object({
  error: z.object({ code: z.string(), message: z.string(), details: z.unknown().optional() }),
});
export type ApiErrorBody = z.infer<typeof ApiErrorBody>;
