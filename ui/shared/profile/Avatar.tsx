import { useState } from 'react';
import type { ProfileAccent } from '../contract/enums';
import { AVATAR_SOURCE } from './avatarRules';

export interface AvatarProps {
  name: string;
  src: string | null;
  accent?: ProfileAccent;
  size?: number;
}

// The first letters of the first two words, upper-cased in the page's language; "V" when there are none.
export function avatarInitials(name: string, locale?: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean).slice(0, 2);
  const initials = words.map((word) => String.fromCodePoint(word.codePointAt(0) ?? 0)).join('');
  return initials === '' ? 'V' : initials.toLocaleUpperCase(locale);
}

// Only the editor's own kind of picture is shown: anything else in the record (another image type, a
// remote address) is ignored.
export function Avatar({ name, src, accent = 'ember', size = 40 }: AvatarProps) {
  // a source that failed to load once shows the initials from then on
  const [failed, setFailed] = useState<string | null>(null);
  const showPicture = src !== null && src !== failed && AVATAR_SOURCE.test(src);
  const locale = typeof document === 'undefined' ? undefined : document.documentElement.lang || undefined;
  return (
    <span
      className="kv-avatar"
      data-accent={accent}
      aria-hidden="true"
      style={{ width: size, height: size, fontSize: Math.max(12, 0.32 * size) }}
    >
      {showPicture ? <img src={src} alt="" onError={() => setFailed(src)} /> : avatarInitials(name, locale)}
    </span>
  );
}
