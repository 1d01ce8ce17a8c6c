import './catalog.css';
import { useRef, type Dispatch, type SetStateAction } from 'react';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { StatePanel } from '../../shared/kit/StatePanel';
import { bridge } from '../bridge/bridge';
import { inApp } from '../bridge/inApp';
import { usePings } from '../launch/usePings';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { ResourceView } from '../view/ResourceView';
import { hasActiveFilters, initialCatalogFilters, type CatalogFilters } from './catalogFilters';
import { CatalogTools } from './CatalogTools';
import { RecentlyPlayed } from './RecentlyPlayed';
import { ServerGrid } from './ServerGrid';
import { useCatalogList } from './useCatalogList';
import { useSavedCatalog } from './useSavedCatalog';
import { usePingOrder } from './usePingOrder';

export interface CatalogScreenProps {
  session: UiSession;
  filters: CatalogFilters;
  setFilters: Dispatch<SetStateAction<CatalogFilters>>;
}

export function CatalogScreen({ session, filters, setFilters }: CatalogScreenProps) {
  const { t, locale, relative } = useLocale();
  const searchRef = useRef<HTMLInputElement>(null);
  const { list, unfiltered } = useCatalogList(filters, session.me?.id ?? null);
  const data = list.data;
  const byPing = filters.sort === 'ping';
  // the cards move once per round of measurements, when its last result is in
  const pings = usePings(data ?? [], byPing);
  const ordered = usePingOrder(data ?? [], pings, byPing);

  const saved = useSavedCatalog(list, unfiltered && filters.sort === 'recommended', locale);

  // an unknown outcome reads the list again
  const setFavorite = (serverId: string, favorite: boolean | null) =>
    favorite === null
      ? void list.reload()
      : list.setData((current) => current?.map((s) => (s.id === serverId ? { ...s, favorite } : s)) ?? null);

  const reset = () => {
    setFilters(initialCatalogFilters);
    searchRef.current?.focus();
  };

  return (
    <>
      <div className="catalog-page-head">
        <div>
          <h1>{t('nav.catalog')}</h1>
          <p className="lead">
            {t('catalog.lead')}
            {inApp && ` ${t('catalog.leadPing')}`}
          </p>
        </div>
        <Button variant="secondary" size="sm" loading={list.loading} onClick={() => void list.reload()}>
          {t('common.refresh')}
        </Button>
      </div>
      {session.me && filters.q === '' && filters.game === '' && <RecentlyPlayed session={session} />}
      <CatalogTools filters={filters} setFilters={setFilters} searchRef={searchRef} />
      <div className="catalog-summary">
        <span role="status" aria-live="polite">
          {data !== null && !list.loading && list.error === null && t('catalog.results', { n: data.length })}
        </span>
        {hasActiveFilters(filters) && (
          <button type="button" className="catalog-reset" onClick={reset}>
            {t('catalog.resetFilters')}
          </button>
        )}
      </div>
      {data?.some((server) => server.isDemo) && (
        <div className="catalog-notice">
          <Notice tone="demo" title={t('catalog.demo.title')}>
            {t('catalog.demo.body')}
          </Notice>
        </div>
      )}
      {saved ? (
        <>
          <div className="catalog-notice" role="status" aria-live="polite">
            <Notice tone="warning" title={t('catalog.saved.title')}>
              {t('catalog.saved.body', { when: relative(saved.at) })}
            </Notice>
          </div>
          <ServerGrid list={saved.list} session={session} onFavoriteChange={() => void list.reload()} saved />
        </>
      ) : (
        <ResourceView
          level={2}
          s={list}
          isEmpty={(servers) => servers.length === 0}
          empty={
            <StatePanel icon="search" level={2} title={t('catalog.empty.title')}>
              {t('catalog.empty.body')}
            </StatePanel>
          }
          unavailableAction={
            inApp ? undefined : (
              <Button variant="secondary" onClick={() => void bridge.openSite('/servers')}>
                {t('catalog.openSite')}
              </Button>
            )
          }
        >
          {() => <ServerGrid list={ordered} session={session} onFavoriteChange={setFavorite} />}
        </ResourceView>
      )}
    </>
  );
}
