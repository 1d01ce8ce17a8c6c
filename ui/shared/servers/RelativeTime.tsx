import type { Locale } from '../contract/enums';
import { formatRelative } from '../i18n/format';

export interface RelativeTimeProps {
  iso: string;
  locale?: Locale;
}

export function RelativeTime({ iso, locale = 'uk' }: RelativeTimeProps) {
  return <time dateTime={iso}>{formatRelative(iso, locale)}</time>;
}
