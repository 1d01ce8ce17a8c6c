import { useEffect, useState } from 'react';
import type { Locale } from '../../shared/contract/enums';
import { pageStorage } from '../locale/storage';
import { isUnavailableError } from '../view/errors';
import type { ResourceState } from '../view/useResource';
import { useVisibleInterval } from '../view/useVisibleInterval';
import { readNewsCache, type NewsCache } from './newsCache';

export const SAVED_NEWS_RETRY_MS = 60_000;

// The saved copy stands in while the platform cannot be reached and nothing was loaded; it stays on show
// through reloads until real data arrives or the language changes. Meanwhile the list keeps trying: every
// minute while visible, and as soon as the system reports a connection.
export function useSavedNews<T>(news: ResourceState<T>, locale: Locale): NewsCache | null {
  const [saved, setSaved] = useState<{ locale: Locale; cache: NewsCache } | null>(null);
  const wanted = news.data === null && isUnavailableError(news.error);
  const shown = saved?.locale === locale ? saved.cache : null;

  useEffect(() => {
    if (!wanted || shown) return;
    const cache = readNewsCache(locale, pageStorage());
    if (cache) setSaved({ locale, cache });
  }, [wanted, shown, locale]);

  const hasData = news.data !== null;
  useEffect(() => {
    if (hasData) setSaved(null);
  }, [hasData]);

  useVisibleInterval(news.reload, SAVED_NEWS_RETRY_MS, shown !== null, true);

  return shown;
}
