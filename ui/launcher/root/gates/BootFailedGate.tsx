import { Button } from '../../../shared/kit/Button';
import { Notice } from '../../../shared/kit/Notice';
import { useLocale } from '../../locale/useLocale';
import { LiveRegion } from '../../view/LiveRegion';
import { GateFooter } from './GateFooter';
import { GateFrame } from './GateFrame';

export interface BootFailedGateProps {
  offline: boolean;
  bootError: string;
  // a failed sign-out says so here too
  notice: string;
  retrying: boolean;
  signingOut: boolean;
  hasSavedCatalog: boolean;
  // the credential store or the account record cannot be read: the account may not load for a while, but
  // the catalog and news can
  offerGuest: boolean;
  onRetry: () => void;
  // browsing without an account, from the saved list or the guest button alike
  onGuest: () => void;
  onSignOut: () => void;
}

// A token is stored (or may be) but the account could not be loaded: retry, browse the saved list or
// without an account, or sign out.
export function BootFailedGate(props: BootFailedGateProps) {
  const { t } = useLocale();
  const { offline, bootError } = props;
  // Without a credential store sign-out fails too, and in English and Spanish its text is the boot
  // error's word for word: say it once.
  const repeatsBootError = !offline && props.notice === bootError;
  return (
    <GateFrame logoSize={44} appear>
      <h1>{t(offline ? 'boot.offline.title' : 'boot.failed.title')}</h1>
      <LiveRegion>
        {offline ? (
          <Notice tone="warning">{t('boot.offline.body')}</Notice>
        ) : (
          bootError !== '' && <Notice tone="danger">{bootError}</Notice>
        )}
        {props.notice !== '' && !repeatsBootError && <Notice tone="danger">{props.notice}</Notice>}
      </LiveRegion>
      <Button size="lg" block loading={props.retrying} onClick={props.onRetry}>
        {t('common.retry')}
      </Button>
      {offline && props.hasSavedCatalog && (
        <Button variant="secondary" block icon="server" onClick={props.onGuest}>
          {t('boot.offline.savedCatalog')}
        </Button>
      )}
      {props.offerGuest && (
        <Button variant="ghost" onClick={props.onGuest}>
          {t('welcome.guest')}
        </Button>
      )}
      <Button variant="ghost" disabled={props.signingOut} onClick={props.onSignOut}>
        {t('common.signOut')}
      </Button>
      <GateFooter />
    </GateFrame>
  );
}
