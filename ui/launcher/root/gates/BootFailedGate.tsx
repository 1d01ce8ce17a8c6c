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
  onRetry: () => void;
  onSavedCatalog: () => void;
  onSignOut: () => void;
}

// A token is stored but the account could not be loaded: retry, browse the saved list, or sign out.
export function BootFailedGate(props: BootFailedGateProps) {
  const { t } = useLocale();
  const { offline, bootError } = props;
  return (
    <GateFrame logoSize={44} appear>
      <h1>{t(offline ? 'boot.offline.title' : 'boot.failed.title')}</h1>
      <LiveRegion>
        {offline ? (
          <Notice tone="warning">{t('boot.offline.body')}</Notice>
        ) : (
          bootError !== '' && <Notice tone="danger">{bootError}</Notice>
        )}
        {props.notice !== '' && <Notice tone="danger">{props.notice}</Notice>}
      </LiveRegion>
      <Button size="lg" block loading={props.retrying} onClick={props.onRetry}>
        {t('common.retry')}
      </Button>
      {offline && props.hasSavedCatalog && (
        <Button variant="secondary" block icon="server" onClick={props.onSavedCatalog}>
          {t('boot.offline.savedCatalog')}
        </Button>
      )}
      <Button variant="ghost" disabled={props.signingOut} onClick={props.onSignOut}>
        {t('common.signOut')}
      </Button>
      <GateFooter />
    </GateFrame>
  );
}
