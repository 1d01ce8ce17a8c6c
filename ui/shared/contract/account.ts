import { z } from 'zod/mini';
import { LinkedProvider, Locale, ProfileAccent, Role } from './enums';
import { Int, Time } from './primitives';

export const LinkedAccount = z.object({
  provider: LinkedProvider,
  externalId: z.string(),
  displayName: z.nullable(z.string()),
  linkedAt: Time,
});
export type LinkedAccount = z.infer<typeof LinkedAccount>;

export const UserRestriction = z.object({
  // a platform-wide ban
  platform: z.nullable(z.object({ code: z.string(), endsAt: z.nullable(Time) })),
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
  bio: z.optional(z.string().check(z.maxLength(160))),
  profileAccent: z.optional(ProfileAccent),
  // a data URL
  avatarDataUrl: z.optional(z.nullable(z.string().check(z.maxLength(87_407)))),
  restriction: z.optional(UserRestriction),
});
export type CurrentUser = z.infer<typeof CurrentUser>;
