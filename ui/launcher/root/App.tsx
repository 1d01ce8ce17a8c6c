import './root.css';
import { useMemo, useRef, useState } from 'react';
import { initialCatalogFilters, type CatalogFilters } from '../catalog/catalogFilters';
import { readCatalogCache } from '../catalog/catalogCache';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { useUpdater } from '../updater/useUpdater';
import { BootFailedGate } from './gates/BootFailedGate';
import { ConfigGate } from './gates/ConfigGate';
import { LoadingGate } from './gates/LoadingGate';
import { WelcomeGate } from './gates/WelcomeGate';
import { MainLayout } from './layout/MainLayout';
import { usePaymentTracker } from '../payment/usePaymentTracker';
import { usePlatformInfo } from '../payment/usePlatformInfo';
import { useAccountSession } from './useAccountSession';
import { useConfigProblem } from './useConfigProblem';
import { useFocusRescue } from './useFocusRescue';
import { useNavigation } from './useNavigation';
import { useShortcuts } from './useShortcuts';
import { useUnreadNews } from './useUnreadNews';

// The launcher's one root: it decides between the full-window gates and the main layout, owns the
// account and navigation, and hands every screen the same session object.
export function App() {
  const { locale } = useLocale();
  const main = useRef<HTMLElement>(null);
  const updater = useUpdater();
  const payment = usePaymentTracker();
  const platformInfo = usePlatformInfo();
  const configProblem = useConfigProblem();
  const navigation = useNavigation(main);
  const account = useAccountSession({
    onSignedOut: () => navigation.restart({ name: 'catalog' }),
    resetPayments: payment.reset,
  });
  const unread = useUnreadNews(account.user?.id ?? null);
  const [filters, setFilters] = useState<CatalogFilters>(initialCatalogFilters);
  useShortcuts(navigation.go, navigation.back);
  useFocusRescue(main);

  // the boot-failed gate offers the saved server list when there is one to show
  const offlineWithoutUser = account.offline && account.user === null;
  const hasSavedCatalog = useMemo(
    () => offlineWithoutUser && readCatalogCache(locale) !== null,
    [offlineWithoutUser, locale],
  );

  const browseAsGuest = () => {
    account.enterGuestMode();
    navigation.restart({ name: 'catalog' });
  };

  const session: UiSession = {
    me: account.user,
    hasToken: account.hasToken,
    signIn: account.signIn,
    signOut: account.signOut,
    refresh: account.refresh,
    adoptAccount: account.adoptAccount,
    signingIn: account.signingIn,
    signingOut: account.signingOut,
    retrying: account.retrying,
    go: navigation.go,
    back: navigation.back,
    payment,
    paymentMethods: platformInfo.methods,
    paymentsTestMode: platformInfo.testMode,
    paymentProvider: platformInfo.provider,
    cryptoProvider: platformInfo.cryptoProvider,
    updater,
    news: unread.news,
    markNewsSeen: unread.markNewsSeen,
  };

  if (configProblem) return <ConfigGate problem={configProblem} />;
  if (account.loading) return <LoadingGate />;
  if (!account.user && account.hasToken && !account.guest) {
    return (
      <BootFailedGate
        offline={account.offline}
        bootError={account.bootError}
        notice={account.notice}
        retrying={account.retrying}
        signingOut={account.signingOut}
        hasSavedCatalog={hasSavedCatalog}
        offerGuest={account.storeUnreadable || account.accountUnreadable}
        onRetry={() => void account.refresh()}
        onGuest={browseAsGuest}
        onSignOut={() => void account.signOut()}
      />
    );
  }
  if (!account.user && !account.guest) {
    return (
      <WelcomeGate
        notice={account.notice}
        signingIn={account.signingIn}
        onSignIn={() => void account.signIn()}
        onCancelSignIn={account.cancelSignIn}
        onGuest={browseAsGuest}
      />
    );
  }
  return (
    <MainLayout
      mainRef={main}
      session={session}
      route={navigation.route}
      account={account}
      screenKey={account.user?.id ?? 'anon'}
      filters={filters}
      setFilters={setFilters}
    />
  );
}
