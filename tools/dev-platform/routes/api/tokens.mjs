// Session tokens of the stand-in, kept in memory in `platform.state.tokens` (token -> record). Sign-in
// issues them, sign-out revokes them, and every API request that carries "Authorization: Bearer <token>"
// is checked against this table: an unknown, revoked or expired token is answered 401.
import { randomBytes } from 'node:crypto';
import { DAY } from '../../data/time.mjs';

export const TOKEN_LIFETIME_MS = 30 * DAY;

/** @returns {Map<string, {userId: string, issuedAt: number, expiresAt: number, revokedAt: number | null}>} */
export function tokenTable(platform) {
  platform.state.tokens ??= new Map();
  return platform.state.tokens;
}

/** Issues a new session token for the account; the token is printable ASCII without blanks. */
export function issueToken(platform, userId, { lifetimeMs = TOKEN_LIFETIME_MS } = {}) {
  const token = `kvt_${randomBytes(32).toString('base64url')}`;
  const issuedAt = Date.now();
  tokenTable(platform).set(token, { userId, issuedAt, expiresAt: issuedAt + lifetimeMs, revokedAt: null });
  return token;
}

/** Revokes a token; true when it was live until now. */
export function revokeToken(platform, token) {
  const record = tokenTable(platform).get(token);
  if (!record || record.revokedAt !== null) return false;
  record.revokedAt = Date.now();
  return true;
}

/** The account id of a live token, or null for an unknown, revoked or expired one. */
export function tokenUserId(platform, token, now = Date.now()) {
  const record = tokenTable(platform).get(token);
  if (!record || record.revokedAt !== null || record.expiresAt <= now) return null;
  return record.userId;
}
