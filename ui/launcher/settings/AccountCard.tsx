import { Button } from '../../shared/kit/Button';
import { inApp } from '../bridge/inApp';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { openSiteQuietly } from '../view/openSiteQuietly';

// Who is signed in, with the way out; or the way back in.
export function AccountCard({ session }: { session: UiSession }) {
  const { t } = useLocale();
  const { me } = session;
  const signOut = (
    <Button variant="ghost" size="sm" icon="logout" loading={session.signingOut} onClick={() => void session.signOut()}>
      {t('common.signOut')}
    </Button>
  );
  return (
    <section className="kv-card settings-card">
      <h2>{t('settings.account')}</h2>
      {me ? (
        <>
          <p className="settings-account">
            <strong>{me.displayName}</strong> <span className="kv-faint">{`· ${me.email}`}</span>
          </p>
          <p className="kv-hint">{t('settings.accountHint')}</p>
          <div className="settings-actions">
            <Button variant="secondary" size="sm" onClick={() => openSiteQuietly('/account/security')}>
              {t('settings.security')}
            </Button>
            {signOut}
          </div>
        </>
      ) : session.hasToken ? (
        <>
          <p className="kv-hint">{t('settings.offline')}</p>
          <div className="settings-actions">
            <Button variant="secondary" size="sm" loading={session.retrying} onClick={() => void session.refresh()}>
              {t('common.retry')}
            </Button>
            {signOut}
          </div>
        </>
      ) : (
        <div className="settings-actions">
          <Button size="sm" loading={session.signingIn} disabled={!inApp} onClick={() => void session.signIn()}>
            {t('common.signInBrowser')}
          </Button>
        </div>
      )}
    </section>
  );
}
