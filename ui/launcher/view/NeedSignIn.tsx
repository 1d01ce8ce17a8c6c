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

// The panel stands for the whole screen, so its title is the screen's h1.
export function NeedSignIn({ session }: NeedSignInProps) {
  const { t } = useLocale();
  const stored = session.hasToken;
  return (
    <StatePanel
      icon="lock"
      level={1}
      title={t(stored ? 'needSignIn.offline.title' : 'needSignIn.title')}
      action={
        <Button
          loading={stored ? session.retrying : session.signingIn}
          disabled={!stored && !inApp}
          onClick={() => void (stored ? session.refresh() : session.signIn())}
        >
          {t(stored ? 'common.retry' : 'common.signInBrowser')}
        </Button>
      }
    >
      {t(stored ? 'needSignIn.offline.body' : 'needSignIn.body')}
    </StatePanel>
  );
}
