import type { StatusSource } from '../../shared/contract/enums';
import type { ServerListItem } from '../../shared/contract/servers';

export type LaunchCaution = 'stale' | 'offline' | 'maintenance' | 'steam' | 'game';

export interface LaunchEligibility {
  enabled: boolean;
  // at least one caution: the launch is still allowed, but offered as "try anyway"
  demoted: boolean;
  cautions: LaunchCaution[];
}

export interface EligibilityInput {
  demo: boolean;
  source: StatusSource;
  online: boolean;
  stale: boolean;
  maintenanceActive: boolean;
  restricted: boolean;
  inApp: boolean;
  // none until detection has answered; gameInstalled is none when the game is not in its list
  detection: { steamFound: boolean; gameInstalled: boolean | null } | null;
}

type Server = Pick<ServerListItem, 'isDemo' | 'status' | 'maintenance' | 'restricted'>;

// Only a live server can be launched, and only by an account that is not banned from it. The cautions
// say what may go wrong; they only apply to what the live status and the detection actually report.
export function launchEligibility(input: EligibilityInput): LaunchEligibility {
  const enabled = !input.demo && input.source === 'live' && input.inApp && !input.restricted;
  const cautions: LaunchCaution[] = [];
  if (input.source === 'live') {
    if (input.stale) cautions.push('stale');
    else if (!input.online) cautions.push('offline');
    if (input.maintenanceActive) cautions.push('maintenance');
    if (input.detection && !input.detection.steamFound) cautions.push('steam');
    if (input.detection?.steamFound && input.detection.gameInstalled === false) cautions.push('game');
  }
  return { enabled, demoted: cautions.length > 0, cautions };
}

// The catalog's one-click Play: only when nothing calls for a caution.
export function canQuickPlay(server: Server, inApp: boolean): boolean {
  const s = server.status;
  return (
    !server.isDemo &&
    s.source === 'live' &&
    s.online &&
    !s.stale &&
    !server.maintenance?.active &&
    !server.restricted &&
    inApp
  );
}

export function isServerFull(server: Server): boolean {
  const s = server.status;
  return (
    !server.isDemo &&
    s.source === 'live' &&
    !s.stale &&
    s.online &&
    s.players !== null &&
    s.maxPlayers !== null &&
    s.players >= s.maxPlayers
  );
}

// A stale server still answers pings: its latency is worth showing even when its status is old.
export function isPingable(server: Pick<ServerListItem, 'isDemo' | 'status'>): boolean {
  return !server.isDemo && server.status.source === 'live' && server.status.online;
}
