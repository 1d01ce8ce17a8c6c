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
let version = 0;

export function storedPing(serverId: string): PingCacheEntry | undefined {
  return results.get(serverId);
}

// Changes whenever a result is stored; hooks re-render on it.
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
  const measurement = bridge
    .ping(serverId)
    .then(
      (ms): PingValue => ms,
      (): PingValue => 'unknown',
    )
    .then((ms) => {
      results.set(serverId, { ms, at });
      inFlight.delete(serverId);
      version++;
      for (const listener of [...listeners]) listener();
      return ms;
    });
  inFlight.set(serverId, measurement);
  return measurement;
}

export type PingTone = 'good' | 'fair' | 'poor';

export function pingTone(ms: number): PingTone {
  if (ms < 70) return 'good';
  if (ms < 140) return 'fair';
  return 'poor';
}
