import type { Locale } from '../contract/enums';
import { intlTags, KYIV_TIME_ZONE, weekdayCommas } from './localeFacts';

const EMPTY = '—';

// Intl formatters are costly to build; each is made once per locale and option set.
const cache = new Map<string, Intl.DateTimeFormat | Intl.RelativeTimeFormat | Intl.NumberFormat>();

function cached<T extends Intl.DateTimeFormat | Intl.RelativeTimeFormat | Intl.NumberFormat>(
  key: string,
  make: () => T,
): T {
  let value = cache.get(key);
  if (!value) {
    value = make();
    cache.set(key, value);
  }
  return value as T;
}

// A time text that is missing or does not parse yields NaN; the formatters show a dash for it rather than
// letting Intl throw and take the screen down.
function parseTime(iso: string | null | undefined): number {
  return iso ? Date.parse(iso) : NaN;
}

export function formatDate(iso: string | null | undefined, locale: Locale = 'uk', withTime = false): string {
  const time = parseTime(iso);
  if (!Number.isFinite(time)) return EMPTY;
  const format = cached(`date:${locale}:${withTime}`, () =>
    new Intl.DateTimeFormat(intlTags[locale], {
      dateStyle: 'medium',
      timeStyle: withTime ? 'short' : undefined,
      timeZone: KYIV_TIME_ZONE,
    }),
  );
  return format.format(time);
}

export function formatRelative(iso: string | null | undefined, locale: Locale = 'uk', now: number = Date.now()): string {
  const time = parseTime(iso);
  if (!Number.isFinite(time)) return EMPTY;
  const d = (time - now) / 1000;
  const a = Math.abs(d);
  const format = cached(
    `relative:${locale}`,
    () => new Intl.RelativeTimeFormat(intlTags[locale], { numeric: 'auto' }),
  );
  // Math.round takes halves towards positive infinity.
  if (a < 45) return format.format(Math.round(d), 'second');
  if (a < 2_700) return format.format(Math.round(d / 60), 'minute');
  if (a < 64_800) return format.format(Math.round(d / 3_600), 'hour');
  return format.format(Math.round(d / 86_400), 'day');
}

export function formatWipeTime(iso: string | null | undefined, locale: Locale = 'uk'): string {
  const time = parseTime(iso);
  if (!Number.isFinite(time)) return EMPTY;
  const format = cached(
    `wipe:${locale}`,
    () =>
      new Intl.DateTimeFormat(intlTags[locale], {
        weekday: 'short',
        day: 'numeric',
        month: 'short',
        hour: '2-digit',
        minute: '2-digit',
        hourCycle: 'h23',
        timeZone: KYIV_TIME_ZONE,
      }),
  );
  const parts = format.formatToParts(time);
  const part = (type: Intl.DateTimeFormatPartTypes) => parts.find((p) => p.type === type)?.value ?? '';
  return `${part('weekday')}${weekdayCommas[locale]} ${part('day')} ${part('month')}, ${part('hour')}:${part('minute')}`;
}

export function formatMoney(cents: number, locale: Locale = 'uk', currency = 'EUR'): string {
  const format = cached(
    `money:${locale}:${currency}`,
    () => new Intl.NumberFormat(intlTags[locale], { style: 'currency', currency }),
  );
  return format.format(cents / 100);
}

export function formatNumber(value: number, locale: Locale = 'uk'): string {
  return cached(`number:${locale}`, () => new Intl.NumberFormat(intlTags[locale])).format(value);
}
