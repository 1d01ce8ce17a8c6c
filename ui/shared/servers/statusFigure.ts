import type { ServerListItem, ServerStatus } from '../contract/servers';

export type StatusFigureKind = 'demo' | 'unknown' | 'stale' | 'live';

// What a card or a page shows of a server's status: which kind of figure, and the numbers behind it.
export interface StatusFigure {
  kind: StatusFigureKind;
  players: number | null;
  max: number | null;
  pct: number | null;
}

// Share of the slots in use, 0-100, halves rounded up; none without both numbers or without slots.
export function capacityPercent(players: number | null, max: number | null): number | null {
  if (players === null || max === null || max <= 0) return null;
  return Math.min(100, Math.max(0, Math.round((players / max) * 100)));
}

export function statusFigure(status: ServerStatus): StatusFigure {
  const max = status.maxPlayers;
  if (status.source === 'demo') {
    return { kind: 'demo', players: status.players, max, pct: capacityPercent(status.players, max) };
  }
  if (status.source === 'none' || status.checkedAt === null) return { kind: 'unknown', players: null, max, pct: null };
  // The last answer is too old to pass for the current player count.
  if (status.stale) return { kind: 'stale', players: null, max, pct: null };
  // An offline server has nobody on it even when it reports no count.
  const players = status.players ?? (status.online ? null : 0);
  return { kind: 'live', players, max, pct: capacityPercent(players, max) };
}

// The players figure as a card and the server page show it: illustrative figures say so (`example` is the
// word for that), a live one may lack a count, anything else has none.
export function playersText(figure: StatusFigure, example: string): string {
  const players = figure.players ?? '—';
  if (figure.kind === 'demo') return `${example}: ${players}`;
  if (figure.kind === 'live') return String(players);
  return '—';
}

// The queue worth showing on a card: only a fresh, live, online status counts; 0 means none.
export function queueLength(server: Pick<ServerListItem, 'status'>): number {
  const s = server.status;
  if (s.source !== 'live' || !s.online || s.stale || !s.queued) return 0;
  return s.queued;
}
