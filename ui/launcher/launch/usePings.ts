import { useEffect, useMemo, useSyncExternalStore } from 'react';
import type { ServerListItem } from '../../shared/contract/servers';
import { inApp } from '../bridge/inApp';
import { isPingable } from './eligibility';
import { measurePing, pingStoreVersion, storedPing, subscribePings, type PingValue } from './pingStore';

export const PING_FRESH_MS = 30_000;
export const PING_PASS_MS = 60_000;

type Pingable = Pick<ServerListItem, 'id' | 'isDemo' | 'status'>;

// The latest stored result of each pingable server of the list; a server without one has no entry. Older
// results stay shown while a new measurement runs.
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
    // eslint-disable-next-line react-hooks/exhaustive-deps -- version: a new result was stored
  }, [key, version]);
}
