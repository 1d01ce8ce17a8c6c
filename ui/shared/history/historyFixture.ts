import type { HistoryRange } from '../contract/enums';
import type { HistoryPoint, ServerHistory } from '../contract/servers';

export type PointOverrides = Partial<Omit<HistoryPoint, 'at'>>;

// A history of consecutive slots from `from`; each override fills one slot (a measured, fully up slot with 10
// players and 30 samples unless it says otherwise).
export function historyFixture(
  overrides: readonly PointOverrides[],
  { range = '24h', bucketMinutes = range === '24h' ? 30 : 120, from = '2026-01-14T12:00:00Z', maxPlayers = 50 }: {
    range?: HistoryRange;
    bucketMinutes?: number;
    from?: string;
    maxPlayers?: number | null;
  } = {},
): ServerHistory {
  const start = Date.parse(from);
  const points = overrides.map((override, index) => ({
    at: new Date(start + index * bucketMinutes * 60_000).toISOString(),
    players: 10,
    maxPlayers,
    onlineRatio: 1,
    samples: 30,
    ...override,
  }));
  const counted = points.filter((p) => p.players !== null).map((p) => p.players as number);
  return {
    range,
    bucketMinutes,
    from,
    to: new Date(start + points.length * bucketMinutes * 60_000).toISOString(),
    isDemo: false,
    points,
    summary: {
      peakPlayers: counted.length ? Math.max(...counted) : null,
      avgPlayers: counted.length ? counted.reduce((a, b) => a + b, 0) / counted.length : null,
      uptimePct: 100,
      sampleCount: points.reduce((n, p) => n + p.samples, 0),
      maxPlayers,
    },
  };
}

// n empty-handed slots: what the chart gets before monitoring ever reached the server.
export const unmeasured = (n: number): PointOverrides[] =>
  Array.from({ length: n }, () => ({ players: null, maxPlayers: null, onlineRatio: null, samples: 0 }));

export const measured = (n: number, override: PointOverrides = {}): PointOverrides[] => Array.from({ length: n }, () => ({ ...override }));
