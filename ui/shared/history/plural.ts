import type { Locale } from '../contract/enums';

// Ukrainian noun form after a number: 0 for 1, 21, 31…; 1 for 2-4, 22-24…; 2 for the rest (11-14 included).
export function ukPluralIndex(n: number): number {
  const a = Math.abs(n) % 10;
  const b = Math.abs(n) % 100;
  if (a === 1 && b !== 11) return 0;
  if (a >= 2 && a <= 4 && (b < 12 || b > 14)) return 1;
  return 2;
}

// The noun form for n in a language; a table shorter than the index gives its last form.
export function pluralWord(locale: Locale, n: number, forms: readonly string[]): string {
  const index = locale === 'uk' ? ukPluralIndex(n) : Math.abs(n) === 1 ? 0 : 1;
  return forms[index] ?? forms[forms.length - 1] ?? '';
}
