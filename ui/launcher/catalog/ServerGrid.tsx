import './catalog.css';
import { useCallback } from 'react';
import type { ServerListItem } from '../../shared/contract/servers';
import { Notice } from '../../shared/kit/Notice';
import { ServerCard } from '../../shared/servers/ServerCard';
import { useLauncher } from '../launch/useLauncher';
import { usePings } from '../launch/usePings';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { LiveRegion } from '../view/LiveRegion';
import { AppLink, LinkContext } from './AppLink';
import { CardActions } from './CardActions';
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
  const { locale, ui } = useLocale();
  const favorites = useFavoriteToggle(session, onFavoriteChange);
  const launcher = useLauncher();
  const pings = usePings(list, !saved);
  const { go } = session;
  const navigate = useCallback((href: string) => go({ name: 'server', slug: href.slice(1) }), [go]);
  const openServer = useCallback((server: ServerListItem) => go({ name: 'server', slug: server.slug }), [go]);

  return (
    <LinkContext.Provider value={navigate}>
      <LiveRegion>{favorites.err && <Notice tone="danger">{favorites.err}</Notice>}</LiveRegion>
      <LaunchToast last={launcher.last} onClose={launcher.clear} />
      <div className="server-grid">
        {list.map((server) => (
          <ServerCard
            key={server.id}
            server={server}
            href={`/${server.slug}`}
            Link={AppLink}
            t={ui}
            locale={locale}
            onFavorite={favorites.toggle}
            favoriteBusy={favorites.busy.has(server.id)}
            actions={
              <CardActions
                server={server}
                launcher={launcher}
                ping={pings.get(server.id)}
                saved={saved}
                openServer={openServer}
              />
            }
          />
        ))}
      </div>
    </LinkContext.Provider>
  );
}
