import { z } from 'zod';
import { GameId, HistoryRange, Locale, Ownership, Region, RestrictionScope, StatusSource, WipeSource } from './enums';
import { Int, Time } from './primitives';
import { LaunchRecord } from './native';

export const ServerStatus = z.object({
  online: z.boolean(),
  players: Int.nullable(),
  maxPlayers: Int.nullable(),
  version: z.string().nullable(),
  map: z.string().nullable(),
  backendRttMs: z.number().nullable(),
  // null: the server has never been polled
  checkedAt: Time.nullable(),
  stale: z.boolean(),
  source: StatusSource,
  queued: Int.nullable(),
});
export type ServerStatus = z.infer<typeof ServerStatus>;

export const WipeInfo = z.object({
  lastAt: Time.nullable(),
  nextAt: Time.nullable(),
  nextSource: WipeSource.nullable(),
  nextForced: z.boolean(),
});
export type WipeInfo = z.infer<typeof WipeInfo>;

export const WipeEntry = z.object({ at: Time, forced: z.boolean(), source: WipeSource });
export type WipeEntry = z.infer<typeof WipeEntry>;

export const ServerWipe = z.object({ description: z.string(), nextWipeAt: Time.nullable() });
export type ServerWipe = z.infer<typeof ServerWipe>;

export const Maintenance = z.object({
  from: Time,
  until: Time,
  active: z.boolean(),
  note: z.string().nullable(),
  lang: Locale,
});
export type Maintenance = z.infer<typeof Maintenance>;

// The signed-in user's ban that applies to this server.
export const ServerRestriction = z.object({ code: z.string(), scope: RestrictionScope, endsAt: Time.nullable() });
export type ServerRestriction = z.infer<typeof ServerRestriction>;

export const ServerListItem = z.object({
  id: z.string(),
  slug: z.string(),
  gameId: GameId,
  name: z.string(),
  shortDescription: z.string(),
  region: Region,
  mode: z.string(),
  tags: z.array(z.string()),
  ownership: Ownership,
  isDemo: z.boolean(),
  featured: z.boolean(),
  status: ServerStatus,
  wipeInfo: WipeInfo.nullable(),
  maintenance: Maintenance.nullable(),
  lang: Locale,
  // present for a signed-in user only
  favorite: z.boolean().optional(),
  restricted: ServerRestriction.optional(),
});
export type ServerListItem = z.infer<typeof ServerListItem>;

export const ServerMod = z.object({ name: z.string(), version: z.string().nullable() });
export type ServerMod = z.infer<typeof ServerMod>;

export const ServerDetail = ServerListItem.extend({
  description: z.string(),
  rules: z.string(),
  requiredVersion: z.string().nullable(),
  mods: z.array(ServerMod),
  wipe: ServerWipe.nullable(),
  upcomingWipes: z.array(WipeEntry).max(8),
  connectInstructions: z.string(),
  address: z.string().nullable(),
  partnerName: z.string().nullable(),
});
export type ServerDetail = z.infer<typeof ServerDetail>;

export const HistoryPoint = z.object({
  at: Time,
  players: Int.nullable(),
  maxPlayers: Int.nullable(),
  onlineRatio: z.number().nullable(),
  samples: Int,
});
export type HistoryPoint = z.infer<typeof HistoryPoint>;

export const HistorySummary = z.object({
  peakPlayers: Int.nullable(),
  avgPlayers: z.number().nullable(),
  uptimePct: z.number().nullable(),
  sampleCount: Int,
  maxPlayers: Int.nullable(),
});
export type HistorySummary = z.infer<typeof HistorySummary>;

export const ServerHistory = z.object({
  range: HistoryRange,
  bucketMinutes: Int,
  from: Time,
  to: Time,
  isDemo: z.boolean(),
  points: z.array(HistoryPoint),
  summary: HistorySummary,
});
export type ServerHistory = z.infer<typeof ServerHistory>;

// The launch history item as the platform lists it (newest first); the interface reads the first four
// fields.
export const RecentLaunch = z.object({
  serverId: z.string(),
  serverSlug: z.string(),
  serverName: z.string(),
  outcome: LaunchRecord.shape.outcome,
  detail: z.string().optional(),
  at: Time.optional(),
});
export type RecentLaunch = z.infer<typeof RecentLaunch>;
