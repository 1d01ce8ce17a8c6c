import type { HistoryPoint } from '../contract/servers';
import type { ChartFormats } from './chartFormats';

const MINUTE_MS = 60_000;

// "dd.mm, hh:mm–hh:mm" of a slot, Kyiv time. A start that does not parse gives a dash rather than an
// Intl error that would take the chart down.
export function slotLabel(at: string, bucketMinutes: number, f: ChartFormats): string {
  const start = Date.parse(at);
  if (!Number.isFinite(start)) return '—';
  return `${f.dm.format(start)}, ${f.hm.format(start)}–${f.hm.format(start + bucketMinutes * MINUTE_MS)}`;
}

// The slot in words: when it was, then what monitoring saw in it.
export function bucketReadout(point: HistoryPoint, bucketMinutes: number, f: ChartFormats): string {
  const { tx } = f;
  let state: string;
  if (!point.samples) state = tx.noData;
  else if (point.onlineRatio === 0) state = tx.down;
  else if (point.players === null) state = point.onlineRatio === null ? tx.noData : tx.onlineUnknown;
  else {
    state = tx.upTo(point.players);
    if (point.onlineRatio !== null && point.onlineRatio < 1) state += tx.upFor(Math.round(point.onlineRatio * 100));
  }
  return `${slotLabel(point.at, bucketMinutes, f)}: ${state}`;
}
