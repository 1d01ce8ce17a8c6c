// A server's online history: slots of 30 minutes over the last 24 hours or of 2 hours over the last 7
// days, ending with the slot that is running now. Monitoring takes one sample a minute; the player count
// follows an evening-peaked day in Kyiv with seeded noise, so a slot answers the same figures on every
// request. Outages, a silent tail (stale status) and a late start of monitoring come from the server's
// `history` profile.
import { createHash } from 'node:crypto';
import { MIN } from '../../data/time.mjs';

export const RANGES = {
  '24h': { bucketMinutes: 30, slots: 48 },
  '7d': { bucketMinutes: 120, slots: 84 },
};

const KYIV_OFFSET_HOURS = 2; // winter time; close enough for the shape of a day

function noise(seed) {
  const h = createHash('sha256').update(seed).digest();
  return 0.85 + (h.readUInt32BE(0) / 0xffffffff) * 0.3;
}

/** Share of the slots' maximum that is online at a Kyiv hour: lowest at 08:00, highest at 20:00. */
function dayCurve(ms) {
  const hour = (new Date(ms).getUTCHours() + new Date(ms).getUTCMinutes() / 60 + KYIV_OFFSET_HOURS) % 24;
  return 0.25 + 0.75 * (0.5 - 0.5 * Math.cos((2 * Math.PI * (hour - 8)) / 24));
}

const overlap = (a0, a1, b0, b1) => Math.max(0, Math.min(a1, b1) - Math.max(a0, b0));
const round1 = (x) => Math.round(x * 10) / 10;

function point(server, start, bucketMs, now) {
  const profile = server.history;
  const monitoredFor = profile.monitoredFor ?? server.createdAgo;
  const sampledFrom = Math.max(start, now - monitoredFor);
  const sampledTo = Math.min(start + bucketMs, now - (profile.silentFor ?? 0));
  const samples = Math.max(0, Math.floor((sampledTo - sampledFrom) / MIN));
  const at = new Date(start).toISOString();
  if (samples === 0) return { at, players: null, maxPlayers: null, onlineRatio: null, samples: 0 };

  let down = 0;
  for (const [fromAgo, toAgo, ratio] of profile.outages) {
    down += overlap(sampledFrom, sampledTo, now - fromAgo, now - toAgo) * (1 - ratio);
  }
  const onlineRatio = Math.round((1 - down / (sampledTo - sampledFrom)) * 100) / 100;
  const max = server.status.maxPlayers;
  const wanted = max * profile.load * dayCurve(start + bucketMs / 2) * noise(`${server.id}:${start}`);
  const players = onlineRatio === 0 ? null : Math.max(0, Math.min(max, Math.round(wanted)));
  return { at, players, maxPlayers: max, onlineRatio, samples };
}

/** @returns {import('../../../../ui/shared/contract').ServerHistory} */
export function serverHistory(server, range, now) {
  const { bucketMinutes, slots } = RANGES[range];
  const bucketMs = bucketMinutes * MIN;
  const end = Math.floor(now / bucketMs) * bucketMs + bucketMs;
  const first = end - slots * bucketMs;
  const points = Array.from({ length: slots }, (_, k) => point(server, first + k * bucketMs, bucketMs, now));

  const counted = points.filter((p) => p.players !== null);
  const sampleCount = points.reduce((n, p) => n + p.samples, 0);
  const upSamples = points.reduce((n, p) => n + (p.onlineRatio ?? 0) * p.samples, 0);
  return {
    range,
    bucketMinutes,
    from: new Date(first).toISOString(),
    to: new Date(now).toISOString(),
    isDemo: server.isDemo,
    points,
    summary: {
      peakPlayers: counted.length ? Math.max(...counted.map((p) => p.players)) : null,
      avgPlayers: counted.length ? round1(counted.reduce((n, p) => n + p.players, 0) / counted.length) : null,
      uptimePct: sampleCount ? round1((upSamples / sampleCount) * 100) : null,
      sampleCount,
      maxPlayers: server.status.maxPlayers,
    },
  };
}
