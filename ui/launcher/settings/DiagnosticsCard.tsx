import { Button } from '../../shared/kit/Button';
import { Skeleton } from '../../shared/kit/Skeleton';
import { bridge } from '../bridge/bridge';
import { useLocale } from '../locale/useLocale';
import { DetailPair } from '../view/DetailPair';
import { ResourceView } from '../view/ResourceView';
import { useResource } from '../view/useResource';

// What support asks for first: the system, whether the platform answers, the secure store, the sign-in.
export function DiagnosticsCard() {
  const { t } = useLocale();
  const report = useResource(bridge.diagnostics);
  return (
    <section className="kv-card settings-card settings-wide">
      <h2>{t('settings.diagnostics')}</h2>
      <ResourceView s={report} skeleton={<Skeleton height={100} />}>
        {(found) => (
          <dl className="kv-kv settings-diagnostics">
            <DetailPair label={t('diag.system')} value={`${found.os} ${found.arch}`} />
            <DetailPair
              label={t('diag.server')}
              value={
                found.apiReachable
                  ? t('diag.reachable', { ms: found.apiLatencyMs ?? '—' })
                  : t('diag.unreachable')
              }
            />
            <DetailPair
              label={t('diag.secureStore')}
              value={t(found.secureStoreAvailable ? 'diag.available' : 'diag.unavailable')}
            />
            <DetailPair label={t('diag.signIn')} value={t(found.signedIn ? 'diag.signedIn' : 'diag.notSignedIn')} />
          </dl>
        )}
      </ResourceView>
      <div className="settings-actions">
        <Button variant="ghost" size="sm" loading={report.loading} onClick={() => void report.reload()}>
          {t('diag.rerun')}
        </Button>
      </div>
    </section>
  );
}
