import type { ServerDetail } from '../../shared/contract/servers';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { CapacityBar } from '../../shared/servers/CapacityBar';
import { playersText, statusFigure } from '../../shared/servers/statusFigure';
import { useLocale } from '../locale/useLocale';
import { DetailPair } from '../view/DetailPair';
import { WipeDetails, hasWipeDetails } from './WipeDetails';

export interface ServerStatusCardProps {
  srv: ServerDetail;
  reload: () => Promise<void>;
  refreshing: boolean;
}

export function ServerStatusCard({ srv, reload, refreshing }: ServerStatusCardProps) {
  const { t, ui, relative } = useLocale();
  const { status } = srv;
  const figure = statusFigure(status);
  const checked =
    status.source === 'live'
      ? relative(status.checkedAt)
      : t(status.source === 'demo' ? 'server.checkedDemo' : 'server.checkedNever');
  return (
    <div className="kv-card kv-card-tight kv-stack">
      {figure.kind === 'stale' && (
        <Notice tone="warning">{t('server.staleNotice', { when: relative(status.checkedAt) })}</Notice>
      )}
      <div className="server-figures">
        <p>
          <strong className="server-players">{playersText(figure, ui('server.example'))}</strong>
          <span className="kv-faint">{t('server.ofPlayers', { max: figure.max ?? '—' })}</span>
        </p>
        <Button variant="ghost" size="sm" className="server-refresh" loading={refreshing} onClick={() => void reload()}>
          {t('common.refresh')}
        </Button>
      </div>
      <CapacityBar figure={figure} t={ui} />
      <dl className="kv-kv">
        {status.version && <DetailPair label={t('server.version')} value={status.version} />}
        {status.map && <DetailPair label={t('server.map')} value={status.map} />}
        <DetailPair label={t('server.checked')} value={checked} />
        {hasWipeDetails(srv) && <DetailPair label={t('server.wipe')} value={<WipeDetails srv={srv} />} />}
      </dl>
    </div>
  );
}
