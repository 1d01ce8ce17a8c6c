import { useState } from 'react';
import type { Locale } from '../../shared/contract/enums';
import type { ServerListItem } from '../../shared/contract/servers';
import { isUnavailableError } from '../view/errors';
import type { ResourceState } from '../view/useResource';
import { readCatalogCache, type CatalogCache } from './catalogCache';

// The saved copy stands in for the unfiltered, recommended list while the platform cannot be reached and
// nothing was loaded. Once on show it stays through the reloads (each of which clears the error while it
// runs) until real data arrives, the request is no longer the unfiltered recommended one, or the language
// changes.
export function useSavedCatalog(
  list: ResourceState<ServerListItem[]>,
  eligible: boolean,
  locale: Locale,
): CatalogCache | null {
  const [held, setHeld] = useState<{ locale: Locale; cache: CatalogCache } | null>(null);
  const keep = eligible && list.data === null;
  let shown = keep && held?.locale === locale ? held : null;
  if (shown === null && keep && isUnavailableError(list.error)) {
    const cache = readCatalogCache(locale);
    if (cache) shown = { locale, cache };
  }
  // Adjusted during render, so the copy never blinks out for a frame.
  if (shown !== held) setHeld(shown);
  return shown?.cache ?? null;
}
