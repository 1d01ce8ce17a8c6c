import type { GameId, ServerSort } from '../../shared/contract/enums';
import type { LauncherTextKey } from '../texts';

// "ping" is the launcher's own order: the platform is asked for its recommended order instead.
export type CatalogSort = 'recommended' | 'players' | 'ping' | 'name' | 'wiped';

// Owned by the interface root so that the choices survive leaving and re-entering the catalog.
export interface CatalogFilters {
  game: GameId | '';
  q: string;
  sort: CatalogSort;
}

export const initialCatalogFilters: CatalogFilters = { game: '', q: '', sort: 'recommended' };

export const SEARCH_MAX_LENGTH = 64;
export const SEARCH_DEBOUNCE_MS = 300;

export interface SortOption {
  value: CatalogSort;
  label: LauncherTextKey;
  // only inside the app, where latency can be measured
  appOnly?: boolean;
}

export const sortOptions: readonly SortOption[] = [
  { value: 'recommended', label: 'sort.recommended' },
  { value: 'players', label: 'sort.players' },
  { value: 'ping', label: 'sort.ping', appOnly: true },
  { value: 'name', label: 'sort.name' },
  { value: 'wiped', label: 'sort.wiped' },
];

export const gameChoices: readonly (GameId | '')[] = ['', 'rust', 'minecraft', 'cs2'];

export function requestSort(sort: CatalogSort): ServerSort {
  return sort === 'ping' ? 'recommended' : sort;
}

export function isCatalogSort(value: string): value is CatalogSort {
  return sortOptions.some((option) => option.value === value);
}

// The list the saved copy stands for: every game, no search, the platform's recommended order.
export function isUnfilteredRequest(game: string, query: string, sort: ServerSort): boolean {
  return game === '' && query === '' && sort === 'recommended';
}

export function hasActiveFilters(filters: CatalogFilters): boolean {
  return filters.q !== '' || filters.game !== '' || filters.sort !== 'recommended';
}
