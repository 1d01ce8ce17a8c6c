import { bridge } from '../bridge/bridge';

// "unknown": the command failed; null: the native side could not measure.
export type PingValue = number | null | 'unknown';

export interface PingCacheEntry {
  ms: PingValue;
  // when the measurement started, ms since the epoch
  at: number;
}

// One store for the whole page, shared by every screen and never emptied, so that a screen shown again
// reuses what another measured.
const results = new Map<string, PingCacheEntry>();
const inFlight = new Map<string, Promise<PingValue>>();
const listeners = new Set<() => void>();
// Changes when a round of measurements is over, not with each result: what reads many servers at once
// draws again once per round, while each server's own figure follows its results (usePing).
let version = 0;

export function storedPing(serverId: string): PingCacheEntry | undefined {
  return results.get(serverId);
}

export function pingStoreVersion(): number {
  return version;
}

export function subscribePings(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

// At most one ping_server request per server at any time: a second caller gets the same measurement.
export function measurePing(serverId: string): Promise<PingValue> {
  const running = inFlight.get(serverId);
  if (running) return running;
  const at = Date.now();
  const store = (ms: PingValue) => {
    results.set(serverId, { ms, at });
    inFlight.delete(serverId);
    if (inFlight.size === 0) version++;
    for (const listener of [...listeners]) listener();
    return ms;
  };
  const measurement = bridge.ping(serverId).then(store, () => store('unknown'));
  inFlight.set(serverId, measurement);
  return measurement;
}

export type PingTone = 'good' | 'fair' | 'poor';

export function pingTone(ms: number): PingTone {
  if (ms < 70) return 'good';
  if (ms < 140) return 'fair';
  return 'poor';
}
