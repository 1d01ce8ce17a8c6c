import type { ServerDetail } from '../../shared/contract/servers';
import { Notice } from '../../shared/kit/Notice';
import { LaunchPanel } from '../launch/LaunchPanel';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { langAttr } from '../view/langAttr';
import { HistoryCard } from './HistoryCard';
import { MaintenanceNotice } from './MaintenanceNotice';
import { ServerHero } from './ServerHero';
import { ServerStatusCard } from './ServerStatusCard';
import { ServerStore } from './ServerStore';

export interface ServerDetailViewProps {
  srv: ServerDetail;
  session: UiSession;
  reload: () => Promise<void>;
  refreshing: boolean;
}

// The side column (maintenance, launching, live figures) comes first in the document, so that a narrow
// window shows it above the description, history, rules and store.
export function ServerDetailView({ srv, session, reload, refreshing }: ServerDetailViewProps) {
  const { t } = useLocale();
  return (
    <>
      <ServerHero srv={srv} />
      <div className="detail">
        {/* named, so that it differs from the sidebar */}
        <aside className="kv-stack" aria-label={t('launch.play')}>
          {srv.maintenance && <MaintenanceNotice maintenance={srv.maintenance} />}
          <LaunchPanel srv={srv} session={session} />
          <ServerStatusCard srv={srv} reload={reload} refreshing={refreshing} />
        </aside>
        <div className="kv-stack">
          {srv.isDemo && <Notice tone="demo">{t('server.demo')}</Notice>}
          <p className="pre" lang={langAttr(srv.lang)}>
            {srv.description}
          </p>
          {!srv.isDemo && <HistoryCard slug={srv.slug} />}
          {srv.rules && (
            <section>
              <h2>{t('server.rules')}</h2>
              <p className="pre">{srv.rules}</p>
            </section>
          )}
          <ServerStore serverId={srv.id} disabled={srv.isDemo} session={session} />
        </div>
      </div>
    </>
  );
}
