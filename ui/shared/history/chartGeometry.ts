import type { HistoryPoint, HistorySummary } from '../contract/servers';

// The plot's coordinate space is n slots wide and 100 high, 0 at the top; slot k spans [k, k + 1] and is
// drawn at its middle. The scale leaves room above the larger of the slot count and the peak.
export function chartScale(summary: HistorySummary): (value: number) => number {
  const top = 1.12 * Math.max(summary.maxPlayers ?? 0, summary.peakPlayers ?? 0, 1);
  return (value) => 100 - (value / top) * 100;
}

export interface ChartPaths {
  line: string;
  area: string;
}

// A lone measured slot still shows: its run becomes a short level stroke this far either side.
const LONE_HALF_WIDTH = 0.35;

// The players line and the area under it, broken wherever a slot has no count.
export function chartPaths(points: readonly HistoryPoint[], y: (value: number) => number): ChartPaths {
  let line = '';
  let area = '';
  let run: [number, number][] = [];
  const finish = () => {
    if (run.length === 0) return;
    const drawn: [number, number][] =
      run.length === 1
        ? [
            [run[0][0] - LONE_HALF_WIDTH, run[0][1]],
            [run[0][0] + LONE_HALF_WIDTH, run[0][1]],
          ]
        : run;
    const to = ([x, yy]: [number, number]) => `L${x} ${yy}`;
    const [first] = drawn;
    line += `M${first[0]} ${first[1]}${drawn.slice(1).map(to).join('')}`;
    area += `M${first[0]} 100${drawn.map(to).join('')}L${drawn[drawn.length - 1][0]} 100Z`;
    run = [];
  };
  points.forEach((point, index) => {
    if (point.players === null) finish();
    else run.push([index + 0.5, y(point.players)]);
  });
  finish();
  return { line, area };
}
