import { Button } from '../../../shared/kit/Button';
import { Notice } from '../../../shared/kit/Notice';
import { inApp } from '../../bridge/inApp';
import { useLocale } from '../../locale/useLocale';
import { LiveRegion } from '../../view/LiveRegion';
import { GateFooter } from './GateFooter';
import { GateFrame } from './GateFrame';
import { SignInWaiting } from './SignInWaiting';

export interface WelcomeGateProps {
  notice: string;
  signingIn: boolean;
  onSignIn: () => void;
  onCancelSignIn: () => void;
  onGuest: () => void;
}

export function WelcomeGate({ notice, signingIn, onSignIn, onCancelSignIn, onGuest }: WelcomeGateProps) {
  const { t } = useLocale();
  return (
    <GateFrame logoSize={44} appear>
      <h1>{t('welcome.title')}</h1>
      <p className="kv-muted kv-flush">
        {t('welcome.lead')}
      </p>
      <LiveRegion>{notice !== '' && <Notice tone="danger">{notice}</Notice>}</LiveRegion>
      {signingIn && <SignInWaiting onCancel={onCancelSignIn} />}
      {!inApp && <Notice tone="demo">{t('welcome.preview')}</Notice>}
      <Button size="lg" block icon="user" loading={signingIn} disabled={!inApp} onClick={onSignIn}>
        {t('common.signInBrowser')}
      </Button>
      <Button variant="ghost" onClick={onGuest}>
        {t('welcome.guest')}
      </Button>
      <GateFooter />
    </GateFrame>
  );
}
