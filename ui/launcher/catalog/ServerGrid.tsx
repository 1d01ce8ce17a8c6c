import './catalog.css';
import { useCallback } from 'react';
import type { ServerListItem } from '../../shared/contract/servers';
import { Notice } from '../../shared/kit/Notice';
import { useLauncher } from '../launch/useLauncher';
import { usePings } from '../launch/usePings';
import type { UiSession } from '../session/UiSession';
import { LiveRegion } from '../view/LiveRegion';
import { LinkContext } from './AppLink';
import { GridCard } from './GridCard';
import { LaunchToast } from './LaunchToast';
import { useFavoriteToggle, type FavoriteChange } from './useFavoriteToggle';

export interface ServerGridProps {
  list: readonly ServerListItem[];
  session: UiSession;
  onFavoriteChange: FavoriteChange;
  // the stored copy: no quick play and no latency
  saved?: boolean;
}

export function ServerGrid({ list, session, onFavoriteChange, saved = false }: ServerGridProps) {
  const favorites = useFavoriteToggle(session, onFavoriteChange, list);
  const launcher = useLauncher();
  // Measures the list; each card reads its own results (CardActions), so a result redraws one figure.
  usePings(list, !saved);
  const { go } = session;
  const navigate = useCallback((href: string) => go({ name: 'server', slug: href.slice(1) }), [go]);
  const openServer = useCallback((server: ServerListItem) => go({ name: 'server', slug: server.slug }), [go]);

  return (
    <LinkContext.Provider value={navigate}>
      <LiveRegion>{favorites.err && <Notice tone="danger">{favorites.err}</Notice>}</LiveRegion>
      <LaunchToast last={launcher.last} onClose={launcher.clear} />
      <div className="server-grid" data-focus-items>
        {list.map((server) => (
          <GridCard
            key={server.id}
            server={server}
            saved={saved}
            favoriteBusy={favorites.busy.has(server.id)}
            launching={launcher.busyId === server.id}
            blocked={launcher.globallyBusy && launcher.busyId !== server.id}
            onFavorite={favorites.toggle}
            onPlay={launcher.launch}
            openServer={openServer}
          />
        ))}
      </div>
    </LinkContext.Provider>
  );
}
