import { Button } from '../../shared/kit/Button';
import { StatePanel } from '../../shared/kit/StatePanel';
import { inApp } from '../bridge/inApp';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';

type SignInSession = Pick<UiSession, 'hasToken' | 'refresh' | 'signIn'>;

// With a stored token the account only failed to load, so a refresh is the way back; without one, sign in.
export function signInOrRefresh(session: SignInSession): Promise<unknown> {
  return session.hasToken ? session.refresh() : session.signIn();
}

export interface NeedSignInProps {
  session: Pick<UiSession, 'hasToken' | 'refresh' | 'retrying' | 'signIn' | 'signingIn'>;
}

export function NeedSignIn({ session }: NeedSignInProps) {
  const { t } = useLocale();
  if (session.hasToken) {
    return (
      <StatePanel
        icon="lock"
        level={1}
        title={t('needSignIn.offline.title')}
        action={
          <Button loading={session.retrying} onClick={() => void session.refresh()}>
            {t('common.retry')}
          </Button>
        }
      >
        {t('needSignIn.offline.body')}
      </StatePanel>
    );
  }
  return (
    <StatePanel
      icon="lock"
      level={1}
      title={t('needSignIn.title')}
      action={
        <Button loading={session.signingIn} disabled={!inApp} onClick={() => void session.signIn()}>
          {t('common.signInBrowser')}
        </Button>
      }
    >
      {t('needSignIn.body')}
    </StatePanel>
  );
}
