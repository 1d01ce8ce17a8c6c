import type { RecentLaunch } from '../../shared/contract/servers';

export const RECENT_LIMIT = 4;

function isRecentLaunch(value: unknown): value is RecentLaunch {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  return (
    typeof v.serverId === 'string' &&
    typeof v.serverSlug === 'string' &&
    typeof v.serverName === 'string' &&
    typeof v.outcome === 'string'
  );
}

// The servers actually started most recently, each once, newest first. The history is read as it
// comes: anything that is not a launch record is passed over.
export function pickRecentLaunches(history: unknown): RecentLaunch[] {
  if (!Array.isArray(history)) return [];
  const seen = new Set<string>();
  const picked: RecentLaunch[] = [];
  for (const item of history) {
    if (picked.length === RECENT_LIMIT) break;
    if (!isRecentLaunch(item) || item.outcome !== 'launch_requested' || seen.has(item.serverId)) continue;
    seen.add(item.serverId);
    picked.push(item);
  }
  return picked;
}
