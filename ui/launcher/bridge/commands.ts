import type { GameId, Locale } from '../../shared/contract/enums';

// Argument records of the native commands (keys as the native side reads them).
export interface ApiRequestArgs {
  method: string;
  path: string;
  body: unknown;
  headers: Record<string, string> | null;
}
export interface SignInArgs {
  locale: Locale;
}
export interface OpenCheckoutArgs {
  url: string;
}
export interface OpenSiteArgs {
  path: string;
}
export interface LaunchServerArgs {
  serverId: string;
  locale: Locale;
}
export interface PingServerArgs {
  serverId: string;
}

// Results of the native commands.
export interface CommandError {
  code: string;
  message: string;
}

export interface ApiResponse {
  status: number;
  json: unknown;
  sessionEnded?: boolean;
}

export interface AppInfo {
  version: string;
  os: string;
  arch: string;
  apiUrl: string;
  webUrl: string;
  configError: string | null;
  configDetail: string | null;
}

export interface DetectedGame {
  gameId: GameId | string;
  appId: number | null;
  installed: boolean;
  path: string | null;
}

export interface GameDetection {
  steamFound: boolean;
  steamPath: string | null;
  games: DetectedGame[];
}

export type LaunchOutcome =
  | { outcome: 'launchRequested'; address: string }
  | { outcome: 'clientMissing'; address: string; missing: 'steam' | 'game' }
  | { outcome: 'manual'; address: string; note: string };

// Milliseconds, or null when no measurement was possible.
export type PingResult = number | null;

export interface DiagnosticsReport {
  version: string;
  os: string;
  arch: string;
  apiUrl: string;
  apiReachable: boolean;
  apiLatencyMs: number | null;
  signedIn: boolean;
  secureStoreAvailable: boolean;
  updatesConfigured: boolean;
  detection: GameDetection;
}

export interface UpdateCheck {
  configured: boolean;
  available: boolean;
  version: string | null;
  notes: string | null;
}
