import type { ServerListItem } from '../../shared/contract/servers';
import { StatePanel } from '../../shared/kit/StatePanel';
import { platformApi } from '../bridge/platformApi';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { ResourceView } from '../view/ResourceView';
import { useResource } from '../view/useResource';
import { ServerGrid } from './ServerGrid';

export interface FavoritesScreenProps {
  session: UiSession;
}

// Everything listed here is a favourite, whatever the reply says.
function asFavorites(list: ServerListItem[]): ServerListItem[] {
  return list.map((server) => ({ ...server, favorite: true }));
}

export function FavoritesScreen({ session }: FavoritesScreenProps) {
  const { t } = useLocale();
  const favorites = useResource(() => platformApi.me.favorites().then(asFavorites), [session.me?.id]);
  // A removed favourite leaves at once; an addition cannot happen from this list; an unknown outcome reads
  // the list again.
  const onFavoriteChange = (serverId: string, favorite: boolean | null) => {
    if (favorite === null) void favorites.reload();
    else if (!favorite) favorites.setData((list) => list?.filter((server) => server.id !== serverId) ?? null);
  };
  return (
    <>
      <h1>{t('nav.favorites')}</h1>
      <p className="lead">{t('favorites.lead')}</p>
      {/* an unfavourited card leaves the focus on its neighbour, or here once none is left */}
      <div data-focus-list>
        <ResourceView
          level={2}
          s={favorites}
          isEmpty={(list) => list.length === 0}
          empty={
            <StatePanel icon="heart" level={2} title={t('favorites.empty.title')}>
              {t('favorites.empty.body')}
            </StatePanel>
          }
        >
          {(list) => <ServerGrid list={list} session={session} onFavoriteChange={onFavoriteChange} />}
        </ResourceView>
      </div>
    </>
  );
}
