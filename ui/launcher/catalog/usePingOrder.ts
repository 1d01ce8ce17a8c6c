import type { ServerListItem } from '../../shared/contract/servers';
import type { PingValue } from '../launch/pingStore';
import { inOrder, pingOrder } from './pingOrder';

// The list in latency order once every pingable server has a result; until then the platform's order.
// The results are those of the last round of measurements that ended (usePings), so the order is made
// again from the data shown, and the cards move once per round, not with each result.
export function usePingOrder(
  list: readonly ServerListItem[],
  pings: ReadonlyMap<string, PingValue>,
  active: boolean,
): readonly ServerListItem[] {
  const ids = active ? pingOrder(list, pings) : null;
  return ids ? inOrder(list, ids) : list;
}
