import type { Dispatch, SetStateAction } from 'react';
import { CatalogScreen } from '../catalog/CatalogScreen';
import { ItemsScreen } from '../commerce/ItemsScreen';
import { PurchasesScreen } from '../commerce/PurchasesScreen';
import type { CatalogFilters } from '../catalog/catalogFilters';
import { FavoritesScreen } from '../catalog/FavoritesScreen';
import { useLocale } from '../locale/useLocale';
import { NewsScreen } from '../news/NewsScreen';
import { ProfileScreen } from '../profile/ProfileScreen';
import type { Route, UiSession } from '../session/UiSession';
import { SettingsScreen } from '../settings/SettingsScreen';
import { NeedSignIn } from '../view/NeedSignIn';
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
      return <PlaceholderScreen title={t('catalog.details')} onBack={session.back} />;
    case 'settings':
      return <SettingsScreen session={session} />;
    case 'favorites':
      return session.me ? <FavoritesScreen session={session} /> : <NeedSignIn session={session} />;
    case 'profile':
      return session.me ? <ProfileScreen session={session} /> : <NeedSignIn session={session} />;
    case 'items':
      return session.me ? <ItemsScreen /> : <NeedSignIn session={session} />;
    case 'purchases':
      return session.me ? <PurchasesScreen session={session} /> : <NeedSignIn session={session} />;
  }
}
