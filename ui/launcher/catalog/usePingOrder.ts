import { useRef } from 'react';
import type { ServerListItem } from '../../shared/contract/servers';
import type { PingValue } from '../launch/pingStore';
import { inOrder, listKey, pingOrder } from './pingOrder';

interface OrderRecord {
  key: string;
  ids: string[];
}

// The list in latency order once every pingable server has a result, recomputed as results change; until
// then (or for another list) the platform's order.
export function usePingOrder(
  list: readonly ServerListItem[],
  pings: ReadonlyMap<string, PingValue>,
  active: boolean,
): readonly ServerListItem[] {
  const record = useRef<OrderRecord | null>(null);
  if (!active) return list;
  const key = listKey(list);
  const ids = pingOrder(list, pings);
  if (ids) record.current = { key, ids };
  return record.current?.key === key ? inOrder(list, record.current.ids) : list;
}
