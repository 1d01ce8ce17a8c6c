import type { WipeInfo } from './servers';

const DAY_MS = 86_400_000;
const RECENT_MS = 21_600_000;

// A next wipe that has already happened (or whose time does not parse) is not worth showing.
export function dropPastNextWipe(info: WipeInfo | null, now: number = Date.now()): WipeInfo | null {
  if (!info) return null;
  if (info.nextAt === null || Date.parse(info.nextAt) > now) return info;
  return { ...info, nextAt: null, nextSource: null, nextForced: false };
}

export interface WipeFlags {
  soon: boolean;
  recent: boolean;
}

// Demo servers never claim a wipe. A missing or unparseable time leaves its flag off (NaN compares false).
export function wipeFlags(info: WipeInfo | null, isDemo = false, now: number = Date.now()): WipeFlags {
  if (!info || isDemo) return { soon: false, recent: false };
  const untilNext = info.nextAt === null ? NaN : Date.parse(info.nextAt) - now;
  const sinceLast = info.lastAt === null ? NaN : now - Date.parse(info.lastAt);
  return {
    soon: untilNext > 0 && untilNext <= DAY_MS,
    // a last wipe in the future also counts as recent
    recent: sinceLast <= RECENT_MS,
  };
}
