import { useCallback, useRef, useState } from 'react';
import { isOutcomeUnknown } from '../../shared/api/outcome';
import type { ServerListItem } from '../../shared/contract/servers';
import { platformApi } from '../bridge/platformApi';
import { getLocaleHelpers } from '../locale/localeHelpers';
import type { UiSession } from '../session/UiSession';
import { signInOrRefresh } from '../view/NeedSignIn';
import { useBusySet } from '../view/useBusySet';
import { errorText } from '../view/errors';

// The new flag once the platform confirmed it; null when the outcome is unknown (the reply was lost or
// unreadable), and the favourites must be read again to know it.
export type FavoriteChange = (serverId: string, favorite: boolean | null) => void;

type FavoriteSession = Pick<UiSession, 'me' | 'hasToken' | 'refresh' | 'signIn'>;

export interface FavoriteToggle {
  busy: ReadonlySet<string>;
  err: string;
  toggle: (server: ServerListItem) => void;
}

const isFavorite = (server: ServerListItem | undefined) => server?.favorite === true;

// One request per server at a time; the card keeps its state until the platform confirms the change. A
// failure is told only while the card shown still differs from what was asked: after an unknown outcome
// the list is read again, and a change the platform did make is no failure.
export function useFavoriteToggle(
  session: FavoriteSession,
  onChange: FavoriteChange,
  list: readonly ServerListItem[],
): FavoriteToggle {
  const { busy, add, remove } = useBusySet();
  const [failed, setFailed] = useState<{ id: string; wanted: boolean; text: string } | null>(null);
  // the rendered busy set lags a click behind; this one does not
  const running = useRef(new Set<string>());
  const latest = useRef({ session, onChange });
  latest.current = { session, onChange };

  const toggle = useCallback(
    (server: ServerListItem) => {
      const { session: current } = latest.current;
      if (!current.me) {
        void signInOrRefresh(current);
        return;
      }
      if (running.current.has(server.id)) return;
      running.current.add(server.id);
      add(server.id);
      setFailed(null);
      const wanted = !isFavorite(server);
      const request = wanted ? platformApi.me.addFavorite(server.id) : platformApi.me.removeFavorite(server.id);
      request
        .then(
          () => latest.current.onChange(server.id, wanted),
          (error: unknown) => {
            const text = getLocaleHelpers().t('favorites.error', { name: server.name, error: errorText(error) });
            setFailed({ id: server.id, wanted, text });
            if (isOutcomeUnknown(error)) latest.current.onChange(server.id, null);
          },
        )
        .finally(() => {
          running.current.delete(server.id);
          remove(server.id);
        });
    },
    [add, remove],
  );

  const differs = failed !== null && isFavorite(list.find((server) => server.id === failed.id)) !== failed.wanted;
  return { busy, err: differs ? failed.text : '', toggle };
}
