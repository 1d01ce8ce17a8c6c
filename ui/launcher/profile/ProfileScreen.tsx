import './profile.css';
import { isOutcomeUnknown } from '../../shared/api/outcome';
import type { CurrentUser } from '../../shared/contract/account';
import type { ProfileUpdate } from '../../shared/contract/requests';
import { Badge } from '../../shared/kit/Badge';
import { Button } from '../../shared/kit/Button';
import { ProfileEditor } from '../../shared/profile/ProfileEditor';
import { holdsProfileChanges } from '../../shared/profile/profileValues';
import { bridge } from '../bridge/bridge';
import { platformApi } from '../bridge/platformApi';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { DetailPair } from '../view/DetailPair';
import { errorText } from '../view/errors';
import { openSiteQuietly } from '../view/openSiteQuietly';

export interface ProfileScreenProps {
  session: UiSession;
}

// An address that must wrap does so after its "@" rather than anywhere.
function BreakableEmail({ email }: { email: string }) {
  const at = email.lastIndexOf('@');
  if (at < 0) return email;
  return (
    <>
      {email.slice(0, at + 1)}
      <wbr />
      {email.slice(at + 1)}
    </>
  );
}

// The profile editor beside the account's details; security settings live on the web site.
export function ProfileScreen({ session }: ProfileScreenProps) {
  const { t, locale, date } = useLocale();
  const { me } = session;
  if (!me) return null;

  // The whole interface shows the account as the platform now has it before the editor hears back. The
  // reply of a save is that account: it shows at once, and a read after it that fails cannot bring the old
  // one back. A save whose outcome is unknown (its reply lost or unreadable) may have been made: the
  // account read again says so, and the edit is never sent twice.
  const save = async (changes: ProfileUpdate) => {
    let updated: CurrentUser;
    try {
      updated = await platformApi.me.update(changes);
    } catch (error) {
      const now = isOutcomeUnknown(error) ? await session.refresh() : null;
      if (now && holdsProfileChanges(now, changes)) return now;
      throw error;
    }
    session.adoptAccount(updated);
    await session.refresh();
    return updated;
  };

  return (
    <div className="profile-layout">
      <div className="profile-editor-card">
        <ProfileEditor
          key={me.id}
          me={me}
          locale={locale}
          onSave={save}
          formatError={errorText}
          encodeAvatar={bridge.encodeAvatar}
        />
      </div>
      <section className="kv-card profile-card profile-account-card">
        <h2>{t('profile.account')}</h2>
        <dl className="kv-kv profile-details">
          <DetailPair label={t('profile.email')} value={<BreakableEmail email={me.email} />} />
          <DetailPair
            label={t('profile.emailStatus')}
            value={
              <Badge tone={me.emailVerified ? 'success' : 'warning'}>
                {t(me.emailVerified ? 'profile.emailVerified' : 'profile.emailUnverified')}
              </Badge>
            }
          />
          <DetailPair
            label={t('profile.twoFactor')}
            value={t(me.mfaEnabled ? 'profile.twoFactorEnabled' : 'profile.twoFactorDisabled')}
          />
          <DetailPair label={t('profile.joined')} value={date(me.createdAt)} />
        </dl>
        <p className="kv-hint">{t('profile.securityHint')}</p>
        <div>
          <Button variant="secondary" size="sm" onClick={() => openSiteQuietly('/account/security')}>
            {t('settings.security')}
          </Button>
        </div>
      </section>
    </div>
  );
}
