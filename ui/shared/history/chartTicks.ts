import type { ServerHistory } from '../contract/servers';
import { kyivHour, type ChartFormats } from './chartFormats';

export interface ChartTick {
  // in slots from the plot's left edge
  position: number;
  label: string;
}

const HOUR_MS = 3_600_000;

// Grid lines and their labels: every six hours of Kyiv time over a day, every Kyiv midnight over a week.
// Week slots are two hours long and start on even UTC hours, so midnight in Kyiv is either a slot's start
// (winter, UTC+2) or the middle of the slot that starts at 23:00 (summer, UTC+3).
export function chartTicks(h: ServerHistory, f: ChartFormats): ChartTick[] {
  const n = h.points.length;
  const ticks: ChartTick[] = [];
  h.points.forEach((point, index) => {
    const start = Date.parse(point.at);
    if (!Number.isFinite(start)) return;
    const hour = kyivHour(start);
    if (h.range === '24h') {
      if (start % HOUR_MS === 0 && hour % 6 === 0) ticks.push({ position: index, label: f.hm.format(start) });
    } else if (hour === 0) {
      ticks.push({ position: index, label: f.dm.format(start) });
    } else if (hour === 23) {
      ticks.push({ position: index + 0.5, label: f.dm.format(start + HOUR_MS) });
    }
  });
  // a line on the plot's own edge says nothing
  return ticks.filter((tick) => tick.position >= 1 && tick.position <= n - 1);
}
