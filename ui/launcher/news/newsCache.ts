import type { Locale } from '../../shared/contract/enums';
import type { NewsItem } from '../../shared/contract/news';

// The last news list received in a language, for reading while the platform cannot be reached.
export interface NewsCache {
  at: string;
  items: NewsItem[];
}

export function newsCacheKey(locale: Locale): string {
  return `kv_news_${locale}`;
}

const isText = (value: unknown): value is string => typeof value === 'string';

export function isNewsItem(value: unknown): value is NewsItem {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  return (
    [v.id, v.slug, v.kind, v.title, v.summary, v.body, v.publishedAt, v.lang].every(isText) &&
    Number.isFinite(Date.parse(v.publishedAt as string)) &&
    typeof v.isDemo === 'boolean' &&
    (v.gameId === null || isText(v.gameId))
  );
}

export function writeNewsCache(locale: Locale, items: unknown, now: Date, storage: Storage | null): void {
  if (!storage) return;
  try {
    storage.setItem(newsCacheKey(locale), JSON.stringify({ at: now.toISOString(), items }));
  } catch {
    // full or refused: the copy is a convenience
  }
}

// The copy is shown as a whole or not at all: one item that does not read rejects it.
export function readNewsCache(locale: Locale, storage: Storage | null): NewsCache | null {
  if (!storage) return null;
  try {
    const value: unknown = JSON.parse(storage.getItem(newsCacheKey(locale)) ?? 'null');
    if (typeof value !== 'object' || value === null) return null;
    const { at, items } = value as Record<string, unknown>;
    if (!isText(at) || !Number.isFinite(Date.parse(at))) return null;
    if (!Array.isArray(items) || !items.every(isNewsItem)) return null;
    return { at, items };
  } catch {
    return null;
  }
}
