import type { ServerListItem } from '../../shared/contract/servers';
import { isPingable } from '../launch/eligibility';
import type { PingValue } from '../launch/pingStore';

// Pingable servers without a number sort after every measured one, and servers that cannot be pinged
// after those; both keys stay exact integers.
export const NO_NUMBER_KEY = 2 ** 53 - 2;
export const NOT_PINGABLE_KEY = 2 ** 53 - 1;

// The ids in latency order, or null while some pingable server has no result yet. The sort is stable:
// equal keys keep the platform's order.
export function pingOrder(list: readonly ServerListItem[], pings: ReadonlyMap<string, PingValue>): string[] | null {
  const keyed: { id: string; key: number }[] = [];
  for (const server of list) {
    if (!isPingable(server)) {
      keyed.push({ id: server.id, key: NOT_PINGABLE_KEY });
      continue;
    }
    if (!pings.has(server.id)) return null;
    const ms = pings.get(server.id);
    keyed.push({ id: server.id, key: typeof ms === 'number' ? ms : NO_NUMBER_KEY });
  }
  return keyed.sort((a, b) => a.key - b.key).map((entry) => entry.id);
}

export function inOrder<T extends { id: string }>(list: readonly T[], ids: readonly string[]): T[] {
  const byId = new Map(list.map((item) => [item.id, item]));
  return ids.flatMap((id) => {
    const item = byId.get(id);
    return item ? [item] : [];
  });
}
