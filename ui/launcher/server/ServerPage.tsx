import './server.css';
import { Button } from '../../shared/kit/Button';
import { Skeleton } from '../../shared/kit/Skeleton';
import { platformApi } from '../bridge/platformApi';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { ResourceView } from '../view/ResourceView';
import { useResource } from '../view/useResource';
import { ServerDetailView } from './ServerDetailView';

export interface ServerPageProps {
  slug: string;
  session: UiSession;
}

// One server in full. The record follows the account (favourite flag, bans), so a sign-in or sign-out
// fetches it again.
export function ServerPage({ slug, session }: ServerPageProps) {
  const { t } = useLocale();
  const userId = session.me?.id ?? null;
  const server = useResource(() => platformApi.servers.get(slug), [slug, userId]);
  return (
    <>
      <Button
        variant="ghost"
        size="sm"
        className="server-back"
        title={`${t('common.back')} · Alt+←`}
        aria-keyshortcuts="Alt+ArrowLeft"
        onClick={session.back}
      >
        {t('common.back')}
      </Button>
      {/* while loading, the focus target; a failed load's panel is the page's heading instead */}
      {server.data === null && server.error === null && <h1 className="kv-visually-hidden">{t('server.loadingTitle')}</h1>}
      <ResourceView s={server} level={1} skeleton={<Skeleton height={360} radius={18} />}>
        {(srv) => (
          <ServerDetailView srv={srv} session={session} reload={server.reload} refreshing={server.loading} />
        )}
      </ResourceView>
    </>
  );
}
