import { useCallback, useRef, useState } from 'react';
import type { ServerListItem } from '../../shared/contract/servers';
import { platformApi } from '../bridge/platformApi';
import { getLocaleHelpers } from '../locale/localeHelpers';
import type { UiSession } from '../session/UiSession';
import { signInOrRefresh } from '../view/NeedSignIn';
import { useBusySet } from '../view/useBusySet';
import { errorText } from '../view/errors';

export type FavoriteChange = (serverId: string, favorite: boolean) => void;

type FavoriteSession = Pick<UiSession, 'me' | 'hasToken' | 'refresh' | 'signIn'>;

export interface FavoriteToggle {
  busy: ReadonlySet<string>;
  err: string;
  toggle: (server: ServerListItem) => void;
}

// One request per server at a time; the card keeps its state until the platform confirms the change.
export function useFavoriteToggle(session: FavoriteSession, onChange: FavoriteChange): FavoriteToggle {
  const { busy, add, remove } = useBusySet();
  const [err, setErr] = useState('');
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
      setErr('');
      const favorite = server.favorite === true;
      const request = favorite ? platformApi.me.removeFavorite(server.id) : platformApi.me.addFavorite(server.id);
      request
        .then(
          () => latest.current.onChange(server.id, !favorite),
          (error: unknown) =>
            setErr(getLocaleHelpers().t('favorites.error', { name: server.name, error: errorText(error) })),
        )
        .finally(() => {
          running.current.delete(server.id);
          remove(server.id);
        });
    },
    [add, remove],
  );

  return { busy, err, toggle };
}
