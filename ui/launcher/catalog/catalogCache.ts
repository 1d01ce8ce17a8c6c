import type { Locale } from '../../shared/contract/enums';
import type { ServerListItem } from '../../shared/contract/servers';
import { parseStoredServer } from '../../shared/contract/storedServers';
import { pageStorage } from '../locale/storage';

// The last unfiltered catalog, kept so that the launcher still has something to show offline.
export interface CatalogCache {
  at: string;
  list: ServerListItem[];
}

export const CATALOG_CACHE_LIMIT = 200;

export function catalogCacheKey(locale: Locale): string {
  return `kv_launcher_catalog_${locale}`;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// A stored copy is checked entry by entry: the page wrote it, but an older build or a hand may have
// changed it since. Its live figures are old by definition, so they all show as stale.
export function parseCatalogCache(text: string | null): CatalogCache | null {
  try {
    const value: unknown = JSON.parse(text ?? 'null');
    if (!isRecord(value)) return null;
    const { at, list } = value;
    if (typeof at !== 'string' || !Number.isFinite(Date.parse(at))) return null;
    if (!Array.isArray(list) || list.length > CATALOG_CACHE_LIMIT) return null;
    const kept: ServerListItem[] = [];
    for (const entry of list) {
      const server = parseStoredServer(entry);
      if (!server) continue;
      kept.push(server.status.source === 'live' ? { ...server, status: { ...server.status, stale: true } } : server);
    }
    return kept.length > 0 ? { at, list: kept } : null;
  } catch {
    return null;
  }
}

export function readCatalogCache(locale: Locale, storage: Storage | null = pageStorage()): CatalogCache | null {
  if (!storage) return null;
  try {
    return parseCatalogCache(storage.getItem(catalogCacheKey(locale)));
  } catch {
    return null;
  }
}

// The account's own marks (favourite, ban) do not belong in a copy that any later visitor may see.
function withoutAccountFields(server: ServerListItem): ServerListItem {
  const copy = { ...server };
  delete copy.favorite;
  delete copy.restricted;
  return copy;
}

export function writeCatalogCache(
  locale: Locale,
  list: readonly ServerListItem[],
  now: Date = new Date(),
  storage: Storage | null = pageStorage(),
): void {
  if (!storage) return;
  const cache: CatalogCache = {
    at: now.toISOString(),
    list: list.slice(0, CATALOG_CACHE_LIMIT).map(withoutAccountFields),
  };
  try {
    storage.setItem(catalogCacheKey(locale), JSON.stringify(cache));
  } catch {
    // full or refused: the copy is a convenience
  }
}
