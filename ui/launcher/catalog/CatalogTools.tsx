import type { RefObject } from 'react';
import { gameName } from '../../shared/servers/gameNames';
import { inApp } from '../bridge/inApp';
import { useLocale } from '../locale/useLocale';
import { gameChoices, isCatalogSort, sortOptions, type CatalogFilters } from './catalogFilters';
import { CatalogSearch } from './CatalogSearch';

export interface CatalogToolsProps {
  filters: CatalogFilters;
  setFilters: (update: (previous: CatalogFilters) => CatalogFilters) => void;
  searchRef: RefObject<HTMLInputElement | null>;
}

export function CatalogTools({ filters, setFilters, searchRef }: CatalogToolsProps) {
  const { t } = useLocale();
  return (
    <div className="catalog-tools">
      <CatalogSearch
        value={filters.q}
        inputRef={searchRef}
        onChange={(q) => setFilters((previous) => ({ ...previous, q }))}
      />
      <div className="kv-chips">
        {gameChoices.map((game) => (
          <button
            key={game || 'all'}
            type="button"
            className="kv-chip"
            aria-pressed={filters.game === game}
            onClick={() => setFilters((previous) => ({ ...previous, game }))}
          >
            {game === '' ? t('catalog.all') : gameName(game)}
          </button>
        ))}
      </div>
      <select
        className="kv-select"
        aria-label={t('catalog.sortAria')}
        value={filters.sort}
        onChange={(event) => {
          const sort = event.target.value;
          if (isCatalogSort(sort)) setFilters((previous) => ({ ...previous, sort }));
        }}
      >
        {sortOptions
          .filter((option) => inApp || !option.appOnly)
          .map((option) => (
            <option key={option.value} value={option.value}>
              {t(option.label)}
            </option>
          ))}
      </select>
    </div>
  );
}
