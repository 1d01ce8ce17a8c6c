import type { Dispatch, SetStateAction } from 'react';
import { CatalogScreen } from '../catalog/CatalogScreen';
import type { CatalogFilters } from '../catalog/catalogFilters';
import { FavoritesScreen } from '../catalog/FavoritesScreen';
import { useLocale } from '../locale/useLocale';
import { NewsScreen } from '../news/NewsScreen';
import type { Route, UiSession } from '../session/UiSession';
import { NeedSignIn } from '../view/NeedSignIn';
import { ServerPage } from '../server/ServerPage';
import { PlaceholderScreen } from './PlaceholderScreen';

export interface ScreenSwitchProps {
  route: Route;
  session: UiSession;
  filters: CatalogFilters;
  setFilters: Dispatch<SetStateAction<CatalogFilters>>;
}

// The screen of a route. Account sections ask for sign-in when nobody is signed in.
export function ScreenSwitch({ route, session, filters, setFilters }: ScreenSwitchProps) {
  const { t } = useLocale();
  switch (route.name) {
    case 'catalog':
      return <CatalogScreen session={session} filters={filters} setFilters={setFilters} />;
    case 'news':
      return <NewsScreen session={session} />;
    case 'server':
      return <ServerPage slug={route.slug} session={session} />;
    case 'settings':
      return <PlaceholderScreen title={t('nav.settings')} />;
    case 'favorites':
      return session.me ? <FavoritesScreen session={session} /> : <NeedSignIn session={session} />;
    case 'items':
    case 'purchases':
    case 'profile':
      return session.me ? <PlaceholderScreen title={t(`nav.${route.name}`)} /> : <NeedSignIn session={session} />;
  }
}
