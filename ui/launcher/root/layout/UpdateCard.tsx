import { Button } from '../../../shared/kit/Button';
import { useLocale } from '../../locale/useLocale';
import type { UpdaterState } from '../../session/UiSession';

// Offers a newer signed release found by the updater; installing restarts the launcher.
export function UpdateCard({ updater }: { updater: UpdaterState }) {
  const { t } = useLocale();
  const version = updater.info?.available ? updater.info.version : null;
  if (!version) return null;
  const available = t('update.available', { version });
  const label = [t('update.install'), available, updater.installError].filter((part) => part !== '').join('. ');
  return (
    <div className="kv-card side-update" role="status">
      {/* paragraphs, which the web view's accessibility tree keeps inside a flex column */}
      <div className="side-update-copy">
        <p>
          <strong>{available}</strong>
        </p>
        <p>{t('update.restartNote')}</p>
        {updater.installError !== '' && <p className="side-update-error">{updater.installError}</p>}
      </div>
      <Button
        variant="secondary"
        size="sm"
        icon="download"
        className="side-update-button"
        title={t('update.install')}
        aria-label={label}
        loading={updater.installing}
        disabled={updater.checking}
        onClick={() => void updater.install()}
      >
        <span className="side-update-copy">{t('update.install')}</span>
      </Button>
    </div>
  );
}
