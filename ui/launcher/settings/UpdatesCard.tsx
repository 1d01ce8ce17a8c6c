import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { Skeleton } from '../../shared/kit/Skeleton';
import { bridge } from '../bridge/bridge';
import { useLocale } from '../locale/useLocale';
import type { UpdaterState } from '../session/UiSession';
import { LiveRegion } from '../view/LiveRegion';
import { ResourceView } from '../view/ResourceView';
import { useResource } from '../view/useResource';

// The running version, what the last check found, and the buttons to check and to install.
export function UpdatesCard({ updater }: { updater: UpdaterState }) {
  const { t } = useLocale();
  const app = useResource(bridge.appInfo);
  const { info } = updater;
  return (
    <section className="kv-card settings-card">
      <h2>{t('settings.updates')}</h2>
      <ResourceView s={app} skeleton={<Skeleton height={22} />}>
        {(about) => <p className="settings-version">{t('settings.version', { version: about.version })}</p>}
      </ResourceView>
      <LiveRegion>
        {info && !info.configured && <Notice tone="info">{t('settings.updatesNotConfigured')}</Notice>}
        {info && info.configured && !info.available && <Notice tone="success">{t('settings.upToDate')}</Notice>}
        {info?.available && (
          <Notice tone="info" title={t('settings.updateAvailable', { version: info.version ?? '' })}>
            {t('settings.signatureNote')}
          </Notice>
        )}
        {updater.checkError !== '' && <Notice tone="danger">{updater.checkError}</Notice>}
        {updater.installError !== '' && <Notice tone="danger">{updater.installError}</Notice>}
      </LiveRegion>
      <div className="settings-actions">
        <Button
          variant="secondary"
          size="sm"
          loading={updater.checking}
          disabled={updater.installing}
          onClick={() => void updater.check()}
        >
          {t('settings.checkUpdates')}
        </Button>
        {info?.available && (
          <Button size="sm" loading={updater.installing} disabled={updater.checking} onClick={() => void updater.install()}>
            {t('settings.installRestart')}
          </Button>
        )}
      </div>
    </section>
  );
}
