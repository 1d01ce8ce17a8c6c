import { Fragment, useId, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { Logo } from '../../../shared/kit/Logo';
import type { CatalogFilters } from '../../catalog/catalogFilters';
import { inApp } from '../../bridge/inApp';
import { useLocale } from '../../locale/useLocale';
import type { Route, UiSession } from '../../session/UiSession';
import { ScreenBoundary } from '../ScreenBoundary';
import { ScreenSwitch } from '../ScreenSwitch';
import type { AccountSession } from '../useAccountSession';
import { Banners } from './Banners';
import { SidebarFoot } from './SidebarFoot';
import { SidebarNav } from './SidebarNav';

export interface MainLayoutProps {
  mainRef: RefObject<HTMLElement | null>;
  session: UiSession;
  route: Route;
  account: Pick<AccountSession, 'offline' | 'signingIn' | 'notice' | 'retrying' | 'refresh' | 'cancelSignIn'>;
  // the screen starts afresh (state, timers, requests) whenever the account changes
  screenKey: string;
  filters: CatalogFilters;
  setFilters: Dispatch<SetStateAction<CatalogFilters>>;
}

const routeKey = (route: Route) => (route.name === 'server' ? `server/${route.slug}` : route.name);

export function MainLayout({ mainRef, session, route, account, screenKey, filters, setFilters }: MainLayoutProps) {
  const { t } = useLocale();
  const brandId = useId();
  return (
    <div className="shell">
      {!inApp && <div className="preview-bar">{t('preview.bar')}</div>}
      <div className="app">
        {/* named by the logo, so that it differs from a screen's own side column */}
        <aside className="side" aria-labelledby={brandId}>
          <div className="side-brand" id={brandId}>
            <Logo size={28} />
          </div>
          <SidebarNav route={route} signedIn={session.me !== null} newsCount={session.news?.count ?? 0} go={session.go} />
          <SidebarFoot session={session} route={route} />
        </aside>
        <main className="main" ref={mainRef}>
          <Banners
            offline={account.offline}
            signingIn={account.signingIn}
            notice={account.notice}
            retrying={account.retrying}
            onRetry={() => void account.refresh()}
            onCancelSignIn={account.cancelSignIn}
            payment={session.payment}
          />
          {/* Only the screen scrolls: the banners above it stay in view whatever its scroll position. The
              scrolling area takes the keyboard focus itself, for a screen with nothing focusable to
              scroll by (the items list); being a Tab stop, it is a region named after the section shown, as
              the sidebar marks it current. */}
          <section className="main-scroll" tabIndex={0} aria-label={t(`nav.${route.name === 'server' ? 'catalog' : route.name}`)}>
            <Fragment key={screenKey}>
              <ScreenBoundary key={routeKey(route)}>
                <ScreenSwitch route={route} session={session} filters={filters} setFilters={setFilters} />
              </ScreenBoundary>
            </Fragment>
          </section>
        </main>
      </div>
    </div>
  );
}
