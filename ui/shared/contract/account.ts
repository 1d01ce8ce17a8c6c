import { z } from 'zod';
import { LinkedProvider, Locale, ProfileAccent, Role } from './enums';
import { Int, Time } from './primitives';

export const LinkedAccount = z.object({
  provider: LinkedProvider,
  externalId: z.string(),
  displayName: z.string().nullable(),
  linkedAt: Time,
});
export type LinkedAccount = z.infer<typeof LinkedAccount>;

export const UserRestriction = z.object({
  // a platform-wide ban
  platform: z.object({ code: z.string(), endsAt: Time.nullable() }).nullable(),
  activeBans: Int,
  hasHistory: z.boolean(),
});
export type UserRestriction = z.infer<typeof UserRestriction>;

export const CurrentUser = z.object({
  id: z.string(),
  email: z.string(),
  displayName: z.string(),
  role: Role,
  locale: Locale,
  emailVerified: z.boolean(),
  mfaEnabled: z.boolean(),
  passkeyCount: Int,
  linkedAccounts: z.array(LinkedAccount),
  wipeEmails: z.boolean(),
  createdAt: Time,
  bio: z.string().max(160).optional(),
  profileAccent: ProfileAccent.optional(),
  // a data URL
  avatarDataUrl: z.string().max(87_407).nullable().optional(),
  restriction: UserRestriction.optional(),
});
export type CurrentUser = z.infer<typeof CurrentUser>;
