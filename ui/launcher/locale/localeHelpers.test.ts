import { describe, expect, it } from 'vitest';
import { NOT_LAUNCHABLE_DEFAULT } from '../texts/nativeDefaults';
import { getLocaleHelpers, localeHelpers } from './localeHelpers';

describe('tn', () => {
  const uk = localeHelpers('uk');
  it.each([
    [1, '1 день'],
    [21, '21 день'],
    [101, '101 день'],
    [2, '2 дні'],
    [4, '4 дні'],
    [22, '22 дні'],
    [24, '24 дні'],
    [5, '5 днів'],
    [11, '11 днів'],
    [14, '14 днів'],
    [20, '20 днів'],
    [25, '25 днів'],
    [30, '30 днів'],
    [0, '0 днів'],
    // a fraction is CLDR "other", which takes the many form
    [1.5, '1,5 днів'],
  ])('Ukrainian %d', (count, expected) => {
    expect(uk.tn('products.days', count)).toBe(expected);
  });

  it.each([
    ['en', 1, '1 day'],
    ['en', 2, '2 days'],
    ['en', 1000, '1,000 days'],
    ['es', 1, '1 día'],
    ['es', 3, '3 días'],
  ] as const)('%s %d', (locale, count, expected) => {
    expect(localeHelpers(locale).tn('products.days', count)).toBe(expected);
  });

  it('keeps other parameters and lets the count win', () => {
    expect(localeHelpers('en').tn('nav.newsCount', 3, { n: 'x' })).toBe('3 new');
  });
});

describe('native', () => {
  it.each([
    ['en', 'network', 'будь-що', "Can't reach the KELU Velka server."],
    ['uk', 'network', 'нативне', 'нативне'],
    ['en', undefined, 'нативне', 'нативне'],
    ['en', 'bad_body', 'нативне', 'нативне'],
    ['en', 'request_too_large', 'нативне', 'нативне'],
    ['en', 'unknown_code', 'нативне', 'нативне'],
    ['en', 'constructor', 'нативне', 'нативне'],
    ['en', 'not_launchable', NOT_LAUNCHABLE_DEFAULT, "This server can't be launched right now."],
    ['es', 'not_launchable', NOT_LAUNCHABLE_DEFAULT, 'Este servidor no se puede lanzar ahora mismo.'],
    ['en', 'not_launchable', 'Server is whitelisted', 'Server is whitelisted'],
    ['uk', 'not_launchable', NOT_LAUNCHABLE_DEFAULT, NOT_LAUNCHABLE_DEFAULT],
    ['es', 'timeout', 'x', 'El inicio de sesión ha caducado. Inténtalo de nuevo.'],
  ] as const)('%s %s', (locale, code, message, expected) => {
    expect(localeHelpers(locale).native(code, message)).toBe(expected);
  });
});

describe('bundle', () => {
  it('fills text placeholders and formats money and dates in its language', () => {
    const en = localeHelpers('en');
    expect(en.t('catalog.results', { n: 4 })).toBe('Servers: 4');
    expect(en.money(123456)).toBe('€1,234.56');
    expect(localeHelpers('uk').money(500)).toMatch(/^5,00\s(€|EUR)$/);
    expect(en.date('2026-03-10T20:30:00Z')).toBe('10 Mar 2026');
    expect(en.date(null)).toBe('—');
    expect(en.ui('state.retry')).toBe('Try again');
  });

  it('is built once per language', () => {
    expect(getLocaleHelpers('es')).toBe(getLocaleHelpers('es'));
    expect(getLocaleHelpers('es')).not.toBe(getLocaleHelpers('en'));
  });
});
