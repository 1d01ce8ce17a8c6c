import { z } from 'zod/mini';
import {
  GameId,
  HistoryRange,
  LaunchRecordOutcome,
  Locale,
  Ownership,
  Region,
  RestrictionScope,
  StatusSource,
  WipeSource,
} from './enums';
import { Amount, Count, Percent, Ratio, Time } from './primitives';

export const ServerStatus = z.object({
  online: z.boolean(),
  players: z.nullable(Count),
  maxPlayers: z.nullable(Count),
  version: z.nullable(z.string()),
  map: z.nullable(z.string()),
  backendRttMs: z.nullable(Amount),
  // null: the server has never been polled
  checkedAt: z.nullable(Time),
  stale: z.boolean(),
  source: StatusSource,
  queued: z.nullable(Count),
});
export type ServerStatus = z.infer<typeof ServerStatus>;

export const WipeInfo = z.object({
  lastAt: z.nullable(Time),
  nextAt: z.nullable(Time),
  nextSource: z.nullable(WipeSource),
  nextForced: z.boolean(),
});
export type WipeInfo = z.infer<typeof WipeInfo>;

export const WipeEntry = z.object({ at: Time, forced: z.boolean(), source: WipeSource });
export type WipeEntry = z.infer<typeof WipeEntry>;

export const ServerWipe = z.object({ description: z.string(), nextWipeAt: z.nullable(Time) });
export type ServerWipe = z.infer<typeof ServerWipe>;

export const Maintenance = z.object({
  from: Time,
  until: Time,
  active: z.boolean(),
  note: z.nullable(z.string()),
  lang: Locale,
});
export type Maintenance = z.infer<typeof Maintenance>;

// The signed-in user's ban that applies to this server.
export const ServerRestriction = z.object({ code: z.string(), scope: RestrictionScope, endsAt: z.nullable(Time) });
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
  wipeInfo: z.nullable(WipeInfo),
  maintenance: z.nullable(Maintenance),
  lang: Locale,
  // present for a signed-in user only; a platform may write an absent one as null, which reads as absent
  favorite: z.optional(z.nullable(z.boolean())),
  restricted: z.optional(z.nullable(ServerRestriction)),
});
export type ServerListItem = z.infer<typeof ServerListItem>;

export const ServerMod = z.object({ name: z.string(), version: z.nullable(z.string()) });
export type ServerMod = z.infer<typeof ServerMod>;

// The list item's fields and more: the shape spread into a new object (the library's extend helper would
// add its own code to the script for the same record).
export const ServerDetail = z.object({
  ...ServerListItem.shape,
  description: z.string(),
  rules: z.string(),
  requiredVersion: z.nullable(z.string()),
  mods: z.array(ServerMod),
  wipe: z.nullable(ServerWipe),
  upcomingWipes: z.array(WipeEntry).check(z.maxLength(8)),
  connectInstructions: z.string(),
  address: z.nullable(z.string()),
  partnerName: z.nullable(z.string()),
});
export type ServerDetail = z.infer<typeof ServerDetail>;

export const HistoryPoint = z.object({
  at: Time,
  players: z.nullable(Count),
  maxPlayers: z.nullable(Count),
  onlineRatio: z.nullable(Ratio),
  samples: Count,
});
export type HistoryPoint = z.infer<typeof HistoryPoint>;

export const HistorySummary = z.object({
  peakPlayers: z.nullable(Count),
  avgPlayers: z.nullable(Amount),
  uptimePct: z.nullable(Percent),
  sampleCount: Count,
  maxPlayers: z.nullable(Count),
});
export type HistorySummary = z.infer<typeof HistorySummary>;

// a slot's length: at least a minute
export const SlotMinutes = z.int().check(z.positive());

export const ServerHistory = z.object({
  range: HistoryRange,
  bucketMinutes: SlotMinutes,
  from: Time,
  to: Time,
  isDemo: z.boolean(),
  points: z.array(HistoryPoint),
  summary: HistorySummary,
});
export type ServerHistory = z.infer<typeof ServerHistory>;

// The launch history item as the platform lists it (newest first): the reported launch record with the
// server's slug and name and the time it was reported. The interface reads only the first four fields.
export const RecentLaunch = z.object({
  serverId: z.string(),
  serverSlug: z.string(),
  serverName: z.string(),
  outcome: LaunchRecordOutcome,
  detail: z.optional(z.nullable(z.string())),
  at: z.optional(Time),
});
export type RecentLaunch = z.infer<typeof RecentLaunch>;
