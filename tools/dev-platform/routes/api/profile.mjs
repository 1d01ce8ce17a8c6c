// The signed-in account as GET /me answers it, and the profile changes PATCH /me accepts.
import { LOCALES, PROFILE_ACCENTS } from '../../data/contract.mjs';
import { activeBans } from './world.mjs';
import { invalid } from './reply.mjs';

/** The longest avatar kept: a WebP data URL of at most 64 KiB of picture. */
export const AVATAR_MAX_CHARS = 87_407;
/** The longest avatar text accepted in a request at all. */
export const AVATAR_MAX_SENT = 200_000;
const WEBP_DATA_URL = /^data:image\/webp;base64,[A-Za-z0-9+/]+={0,2}$/;
const CONTROL_OR_FORMAT = /[\p{Cc}\p{Cf}]/u;

/** @returns {import('../../../../ui/shared/contract').CurrentUser} */
export function currentUserView(acc, now = Date.now()) {
  const user = structuredClone(acc.user);
  if (acc.bans.length) {
    const active = activeBans(acc, now);
    const platformBan = active.find((b) => b.scope === 'platform');
    user.restriction = {
      platform: platformBan ? { code: platformBan.code, endsAt: platformBan.endsAt === null ? null : new Date(platformBan.endsAt).toISOString() } : null,
      activeBans: active.length,
      hasHistory: true,
    };
  }
  return user;
}

const checks = {
  displayName(value) {
    if (typeof value !== 'string') return 'text';
    const name = value.trim();
    if (name.length < 2 || name.length > 32) return 'display_name_length';
    if (CONTROL_OR_FORMAT.test(name)) return 'display_name_chars';
    return null;
  },
  locale: (value) => (LOCALES.includes(value) ? null : 'one_of'),
  wipeEmails: (value) => (typeof value === 'boolean' ? null : 'boolean'),
  bio(value) {
    if (typeof value !== 'string') return 'text';
    return value.trim().length > 160 ? 'bio_length' : null;
  },
  profileAccent: (value) => (PROFILE_ACCENTS.includes(value) ? null : 'one_of'),
  avatarDataUrl(value) {
    if (value === null) return null;
    if (typeof value !== 'string') return 'text';
    if (value.length > AVATAR_MAX_SENT) return 'avatar_too_large';
    if (!WEBP_DATA_URL.test(value)) return 'avatar_format';
    return value.length > AVATAR_MAX_CHARS ? 'avatar_too_large' : null;
  },
};

/**
 * Applies the profile fields of a PATCH /me body to the account, all or nothing: any refused field
 * answers 400 "validation_failed" with every refused field named in details.fields. Keys that are not
 * profile fields are ignored.
 */
export function updateProfile(acc, body) {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) throw invalid({ body: 'object' });
  const given = Object.keys(checks).filter((key) => key in body);
  const refused = Object.fromEntries(given.map((key) => [key, checks[key](body[key])]).filter(([, problem]) => problem));
  if (Object.keys(refused).length) throw invalid(refused);
  for (const key of given) {
    const value = body[key];
    acc.user[key] = key === 'displayName' || key === 'bio' ? value.trim() : value;
  }
}
