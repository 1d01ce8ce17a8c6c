import { useEffect, useMemo, useSyncExternalStore } from 'react';
import type { ServerListItem } from '../../shared/contract/servers';
import { inApp } from '../bridge/inApp';
import { isPingable } from './eligibility';
import { measurePing, pingStoreVersion, storedPing, subscribePings, type PingValue } from './pingStore';

export const PING_FRESH_MS = 30_000;
export const PING_PASS_MS = 60_000;

type Pingable = Pick<ServerListItem, 'id' | 'isDemo' | 'status'>;

// The latest stored result of each pingable server of the list as it stood when the last round of
// measurements ended (an order made from it moves the cards once per round); a server without one has no
// entry. Older results stay shown while a new measurement runs. A figure of one server follows each of its
// results through usePing instead.
export function usePings(list: readonly Pingable[], enabled = true): ReadonlyMap<string, PingValue> {
  const ids = enabled && inApp ? list.filter(isPingable).map((s) => s.id) : [];
  // the same set of servers in another order needs no new pass
  const key = [...new Set(ids)].sort().join(',');
  const version = useSyncExternalStore(subscribePings, pingStoreVersion);

  useEffect(() => {
    if (key === '') return;
    const concerned = key.split(',');
    const pass = () => {
      if (document.visibilityState !== 'visible') return;
      const now = Date.now();
      for (const id of concerned) {
        const entry = storedPing(id);
        if (!entry || now - entry.at >= PING_FRESH_MS) void measurePing(id);
      }
    };
    pass();
    const timer = setInterval(pass, PING_PASS_MS);
    document.addEventListener('visibilitychange', pass);
    return () => {
      clearInterval(timer);
      document.removeEventListener('visibilitychange', pass);
    };
  }, [key]);

  return useMemo(() => {
    const pings = new Map<string, PingValue>();
    if (key === '') return pings;
    for (const id of key.split(',')) {
      const entry = storedPing(id);
      if (entry) pings.set(id, entry.ms);
    }
    return pings;
    // eslint-disable-next-line react-hooks/exhaustive-deps -- version: a round of results has ended
  }, [key, version]);
}

// The latest stored result of one server, for its figure: it draws again for that server's results alone.
export function usePing(serverId: string): PingValue | undefined {
  return useSyncExternalStore(subscribePings, () => storedPing(serverId)?.ms);
}
