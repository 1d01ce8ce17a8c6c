import { describe, expect, it } from 'vitest';
import { fillPlaceholders } from './fillPlaceholders';
import { formatDate, formatRelative, formatWipeTime } from './format';
import { localizeSitePath } from './localizeSitePath';
import { makeTranslator } from './makeTranslator';
import { siteEn, siteEs, siteUk } from './siteTexts';

describe('fillPlaceholders', () => {
  it.each([
    ['Hello {name}', { name: 'Ann' }, 'Hello Ann'],
    ['{a}{a} {b}', { a: 1, b: null }, '11 null'],
    ['{missing} stays', { other: 1 }, '{missing} stays'],
    ['no params {x}', undefined, 'no params {x}'],
    ['{constructor} and {toString}', {}, '{constructor} and {toString}'],
    ['{constructor}', { constructor: 'own' }, 'own'],
    ['{a} once', { a: '{b}', b: 'twice' }, '{b} once'],
    ['{not-a-name} {x_1}', { 'not-a-name': 'x', x_1: 'y' }, '{not-a-name} y'],
    ['{n} ms', { n: 0 }, '0 ms'],
  ])('%j with %j', (text, params, expected) => {
    expect(fillPlaceholders(text, params)).toBe(expected);
  });
});

describe('localizeSitePath', () => {
  it.each([
    ['en', '/terms', '/en/terms'],
    ['en', '/', '/en'],
    ['es', '/#faq', '/es#faq'],
    ['es', '/?q=1', '/es?q=1'],
    ['en', '/news/a%20b', '/en/news/a%20b'],
    ['en', '/en/terms', '/en/terms'],
    ['en', '/es', '/es'],
    ['en', '/es?x', '/es?x'],
    ['en', '/english', '/en/english'],
    ['en', '/api', '/api'],
    ['en', '/api/v1/x', '/api/v1/x'],
    ['en', '/apis', '/en/apis'],
    ['en', 'https://example.test/x', 'https://example.test/x'],
    ['en', '//host/x', '//host/x'],
    ['en', 'terms', 'terms'],
    ['uk', '/terms', '/terms'],
    ['uk', '/', '/'],
  ] as const)('%s %s -> %s', (locale, path, expected) => {
    expect(localizeSitePath(locale, path)).toBe(expected);
  });
});

describe('formatRelative', () => {
  const now = Date.parse('2026-03-10T12:00:00Z');
  const ago = (seconds: number) => new Date(now - seconds * 1000).toISOString();
  it.each([
    [0, 'en', 'now'],
    [44, 'en', '44 seconds ago'],
    [45, 'en', '1 minute ago'],
    [-45, 'en', 'in 1 minute'],
    [2_699, 'en', '45 minutes ago'],
    [2_700, 'en', '1 hour ago'],
    [64_799, 'en', '18 hours ago'],
    [64_800, 'en', 'yesterday'],
    [-64_800, 'en', 'tomorrow'],
    // -1.5 h rounds towards positive infinity: -1
    [5_400, 'en', '1 hour ago'],
    [45, 'uk', '1 хвилину тому'],
    [64_800, 'uk', 'учора'],
    [64_800, 'es', 'ayer'],
  ] as const)('%i s ago in %s reads %j', (seconds, locale, expected) => {
    expect(formatRelative(ago(seconds), locale, now)).toBe(expected);
  });

  it.each([null, undefined, '', 'not a date', '2026-13-45'])('shows a dash for %j', (iso) => {
    expect(formatRelative(iso, 'en', now)).toBe('—');
    expect(formatDate(iso, 'en', true)).toBe('—');
    expect(formatWipeTime(iso, 'en')).toBe('—');
  });
});

describe('Kyiv time', () => {
  it('is used whatever the computer zone is', () => {
    const saved = process.env.TZ;
    process.env.TZ = 'Pacific/Kiritimati';
    try {
      const iso = '2026-03-10T20:30:00Z';
      expect(new Date(iso).getDate()).toBe(11);
      expect(formatDate(iso, 'en')).toBe('10 Mar 2026');
      expect(formatDate(iso, 'en', true)).toBe('10 Mar 2026, 22:30');
      expect(formatWipeTime(iso, 'en')).toBe('Tue 10 Mar, 22:30');
      // summer time: UTC+3
      expect(formatWipeTime('2026-12-11T16:00:00Z', 'en')).toBe('Fri 11 Dec, 18:00');
      expect(formatWipeTime('2026-07-01T00:05:00Z', 'en')).toBe('Wed 1 Jul, 03:05');
    } finally {
      process.env.TZ = saved;
    }
  });

  it('puts a comma after the weekday in Ukrainian and Spanish', () => {
    expect(formatWipeTime('2026-12-11T16:00:00Z', 'uk')).toMatch(/^\S+, 11 \S+, 18:00$/);
    expect(formatWipeTime('2026-12-11T16:00:00Z', 'es')).toMatch(/^\S+, 11 \S+, 18:00$/);
  });
});

describe('makeTranslator', () => {
  it('fills every occurrence of each parameter', () => {
    expect(makeTranslator('en')('server.maintenancePlanned', { from: 'A', until: 'B' })).toBe(
      'Planned maintenance: A – B',
    );
    expect(makeTranslator('en')('server.queue', { n: 3, m: 4 })).toBe('Queue: 3');
  });

  it.each([
    ['en', 'state.retry', siteEn['state.retry']],
    ['es', 'region.asia', siteEs['region.asia']],
    ['uk', 'region.asia', siteUk['region.asia']],
    // a language without a table speaks Ukrainian
    ['de', 'state.retry', siteUk['state.retry']],
    ['en', 'no.such.key', 'no.such.key'],
    ['en', 'constructor', 'constructor'],
    ['en', '__proto__', '__proto__'],
  ])('%s %s', (locale, key, expected) => {
    expect(makeTranslator(locale as 'en')(key)).toBe(expected);
  });

  it('defaults to Ukrainian', () => {
    expect(makeTranslator()('state.loading')).toBe(siteUk['state.loading']);
  });
});

describe('site text tables', () => {
  it('have the same keys in the same order and the same placeholders', () => {
    const keys = Object.keys(siteEn);
    expect(keys).toHaveLength(80);
    for (const table of [siteUk, siteEs]) {
      expect(Object.keys(table)).toEqual(keys);
      for (const key of keys) {
        const names = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();
        expect(names(table[key as keyof typeof siteEn]), key).toEqual(names(siteEn[key as keyof typeof siteEn]));
      }
    }
  });
});
