// What the profile editor accepts: the picture file, the prepared avatar, the nickname and the bio.

// The account record's limits: a longer avatar export or bio would only be refused when saved, so the
// editor refuses it itself.
export { AVATAR_MAX_CHARS, BIO_MAX } from '../contract/account';

export const AVATAR_FILE_TYPES = ['image/jpeg', 'image/png', 'image/webp'] as const;
export const AVATAR_FILE_ACCEPT = AVATAR_FILE_TYPES.join(',');
export const AVATAR_MAX_FILE_BYTES = 5_242_880;
export const AVATAR_MAX_PIXELS = 20_000_000;
export const AVATAR_SIDE = 256;
export const AVATAR_QUALITY = 0.85;
export const AVATAR_DATA_URL_PREFIX = 'data:image/webp;base64,';
// What an avatar must look like to be shown, and so what the editor may store.
export const AVATAR_SOURCE = /^data:image\/webp;base64,[A-Za-z0-9+/]+=*$/;

export const NICKNAME_MIN = 2;
export const NICKNAME_MAX = 32;

export type PictureProblem = 'photoInvalid' | 'photoLarge';

// Checked before any byte is read: the declared type, then the size.
export function pictureFileProblem(file: { type: string; size: number }): PictureProblem | null {
  if (!(AVATAR_FILE_TYPES as readonly string[]).includes(file.type)) return 'photoInvalid';
  if (file.size > AVATAR_MAX_FILE_BYTES) return 'photoLarge';
  return null;
}

// Lengths are counted in UTF-16 units, as the platform counts them.
export function isNicknameValid(name: string): boolean {
  const length = name.trim().length;
  return length >= NICKNAME_MIN && length <= NICKNAME_MAX;
}
