import type { HistoryPoint } from '../contract/servers';

export type UptimeClass = 'history-up-none' | 'history-up-ok' | 'history-up-part' | 'history-up-down';

// How much of a slot the server was up, as the class that colours it.
export function uptimeClass(point: HistoryPoint): UptimeClass {
  if (!point.samples || point.onlineRatio === null) return 'history-up-none';
  if (point.onlineRatio >= 1) return 'history-up-ok';
  if (point.onlineRatio > 0) return 'history-up-part';
  return 'history-up-down';
}
