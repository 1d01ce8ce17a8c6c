import { Icon } from '../../shared/kit/Icon';
import { platformApi } from '../bridge/platformApi';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { useResource } from '../view/useResource';
import { pickRecentLaunches } from './recentLaunches';

export interface RecentlyPlayedProps {
  session: Pick<UiSession, 'me' | 'go'>;
}

// Shortcuts to the servers last started from this account; nothing at all when there are none or the
// history cannot be read.
export function RecentlyPlayed({ session }: RecentlyPlayedProps) {
  const { t } = useLocale();
  const userId = session.me?.id ?? null;
  const history = useResource(() => platformApi.me.launches(), [userId], userId !== null);
  const recent = pickRecentLaunches(history.data);
  if (recent.length === 0) return null;
  return (
    <div className="recent">
      <p>{t('catalog.recent')}</p>
      {recent.map((launch) => (
        <button
          key={launch.serverId}
          type="button"
          className="kv-chip"
          onClick={() => session.go({ name: 'server', slug: launch.serverSlug })}
        >
          <Icon name="play" size={12} />
          {launch.serverName}
        </button>
      ))}
    </div>
  );
}
