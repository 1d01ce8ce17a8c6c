import { describe, expect, it } from 'vitest';
import { launcherTexts, nativeErrorTexts } from '.';

const placeholders = (value: unknown): string[] => {
  const texts = typeof value === 'string' ? [value] : Object.values(value as Record<string, string>);
  return [...new Set(texts.flatMap((t) => [...t.matchAll(/\{(\w+)\}/g)].map((m) => m[1])))].sort();
};

describe('launcher text tables', () => {
  const { uk, en, es } = launcherTexts;
  const keys = Object.keys(uk);

  it('hold 272 keys in the same order in every language', () => {
    expect(keys).toHaveLength(272);
    expect(Object.keys(en)).toEqual(keys);
    expect(Object.keys(es)).toEqual(keys);
  });

  it.each(['en', 'es'] as const)('%s uses the same placeholders as Ukrainian for every key', (lang) => {
    for (const key of keys) {
      const table = launcherTexts[lang] as Record<string, unknown>;
      expect(placeholders(table[key]), key).toEqual(placeholders((uk as Record<string, unknown>)[key]));
    }
  });

  it('has no empty texts', () => {
    for (const table of [uk, en, es]) {
      for (const [key, value] of Object.entries(table)) {
        const texts = typeof value === 'string' ? [value] : Object.values(value);
        for (const text of texts) expect(text.trim(), key).not.toBe('');
      }
    }
  });

  it('gives the plural keys the categories of each language', () => {
    const entry = (table: unknown, key: string) => (table as Record<string, object>)[key];
    const plural = keys.filter((k) => typeof entry(uk, k) !== 'string');
    expect(plural.sort()).toEqual(['history.footnote', 'nav.newsCount', 'products.days']);
    for (const key of plural) {
      expect(Object.keys(entry(uk, key)).sort(), key).toEqual(['few', 'many', 'one']);
      expect(Object.keys(entry(en, key)).sort(), key).toEqual(['one', 'other']);
      expect(Object.keys(entry(es, key)).sort(), key).toEqual(['one', 'other']);
    }
  });
});

describe('native error tables', () => {
  it('cover the same codes in English and Spanish, with the replacement of the default launch message', () => {
    const codes = Object.keys(nativeErrorTexts.en!);
    expect(codes).toHaveLength(27);
    expect(Object.keys(nativeErrorTexts.es!)).toEqual(codes);
    expect(codes).toContain('notLaunchable');
    expect(codes).not.toContain('bad_body');
    expect(codes).not.toContain('request_too_large');
    expect(nativeErrorTexts.uk).toBeUndefined();
  });
});
