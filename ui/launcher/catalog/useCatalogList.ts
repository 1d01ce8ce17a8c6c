import { useEffect } from 'react';
import { platformApi } from '../bridge/platformApi';
import { useLocaleCode } from '../locale/useLocale';
import { useDebounced } from '../view/useDebounced';
import { useResource } from '../view/useResource';
import { writeCatalogCache } from './catalogCache';
import { isUnfilteredRequest, requestSort, SEARCH_DEBOUNCE_MS, type CatalogFilters } from './catalogFilters';

export const CATALOG_RELOAD_MS = 60_000;

// The server list for the filters: search waits for a pause in typing, the list refreshes itself while
// the window is visible, and every good unfiltered answer is kept as the offline copy.
export function useCatalogList(filters: CatalogFilters, userId: string | null) {
  const locale = useLocaleCode();
  const query = useDebounced(filters.q.trim(), SEARCH_DEBOUNCE_MS);
  const sort = requestSort(filters.sort);
  const { game } = filters;
  const list = useResource(() => platformApi.servers.list({ game, q: query, sort }), [game, query, sort, userId]);
  const unfiltered = isUnfilteredRequest(game, query, sort);

  const { reload } = list;
  useEffect(() => {
    const timer = setInterval(() => {
      if (document.visibilityState === 'visible') void reload();
    }, CATALOG_RELOAD_MS);
    return () => clearInterval(timer);
  }, [reload]);

  const saveable = unfiltered && !list.loading && list.error === null && list.data !== null;
  useEffect(() => {
    if (saveable && list.data) writeCatalogCache(locale, list.data);
  }, [saveable, list.data, locale]);

  return { list, unfiltered };
}
