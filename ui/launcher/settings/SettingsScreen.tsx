import './settings.css';
import { inApp } from '../bridge/inApp';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { AccountCard } from './AccountCard';
import { DiagnosticsCard } from './DiagnosticsCard';
import { GamesCard } from './GamesCard';
import { LanguageCard } from './LanguageCard';
import { SettingsFooter } from './SettingsFooter';
import { UpdatesCard } from './UpdatesCard';

export interface SettingsScreenProps {
  session: UiSession;
}

// Account, language, games on this computer, updates and, inside the app, diagnostics.
export function SettingsScreen({ session }: SettingsScreenProps) {
  const { t } = useLocale();
  return (
    <>
      <h1>{t('nav.settings')}</h1>
      <p className="lead">{t('settings.lead')}</p>
      <div className="settings-layout">
        <AccountCard session={session} />
        <LanguageCard />
        <GamesCard />
        <UpdatesCard updater={session.updater} />
        {inApp && <DiagnosticsCard />}
        <SettingsFooter />
      </div>
    </>
  );
}
