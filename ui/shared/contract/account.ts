import { z } from 'zod/mini';
import { LinkedProvider, Locale, ProfileAccent, Role } from './enums';
import { Count, Time } from './primitives';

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
  activeBans: Count,
  hasHistory: z.boolean(),
});
export type UserRestriction = z.infer<typeof UserRestriction>;

// The longest bio and avatar data URL the account record keeps; the editor keeps to them as well.
export const BIO_MAX = 160;
export const AVATAR_MAX_CHARS = 87_407;

export const Bio = z.string().check(z.maxLength(BIO_MAX));
// a data URL
export const AvatarDataUrl = z.string().check(z.maxLength(AVATAR_MAX_CHARS));

export const CurrentUser = z.object({
  id: z.string(),
  email: z.string(),
  displayName: z.string(),
  role: Role,
  locale: Locale,
  emailVerified: z.boolean(),
  mfaEnabled: z.boolean(),
  passkeyCount: Count,
  linkedAccounts: z.array(LinkedAccount),
  wipeEmails: z.boolean(),
  createdAt: Time,
  // absent, or null as some platforms write an absent optional: both read as none
  bio: z.optional(z.nullable(Bio)),
  profileAccent: z.optional(z.nullable(ProfileAccent)),
  avatarDataUrl: z.optional(z.nullable(AvatarDataUrl)),
  restriction: z.optional(z.nullable(UserRestriction)),
});
export type CurrentUser = z.infer<typeof CurrentUser>;
