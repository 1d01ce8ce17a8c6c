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
export interface EncodeAvatarArgs {
  // standard base64 of the 256 x 256 picture's RGBA pixels (262,144 bytes)
  rgba: string;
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
  // the platform's Retry-After in whole seconds, present only when the reply carried a readable one
  retryAfter?: number;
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

// A command that takes no arguments from the page.
export type NoArgs = Record<string, never>;

// Every native command the page may send: its arguments and what it answers. The native side's command
// table holds the same names. "void" is a command that answers no value (null).
export interface CommandMap {
  sign_in: { args: SignInArgs; result: void };
  app_info: { args: NoArgs; result: AppInfo };
  sign_out: { args: NoArgs; result: void };
  open_site: { args: OpenSiteArgs; result: void };
  auth_status: { args: NoArgs; result: boolean };
  api_request: { args: ApiRequestArgs; result: ApiResponse };
  ping_server: { args: PingServerArgs; result: PingResult };
  diagnostics: { args: NoArgs; result: DiagnosticsReport };
  detect_games: { args: NoArgs; result: GameDetection };
  check_update: { args: NoArgs; result: UpdateCheck };
  open_checkout: { args: OpenCheckoutArgs; result: void };
  launch_server: { args: LaunchServerArgs; result: LaunchOutcome };
  // the avatar's data URL, "data:image/webp;base64,..."
  encode_avatar: { args: EncodeAvatarArgs; result: string };
  cancel_sign_in: { args: NoArgs; result: boolean };
  install_update: { args: NoArgs; result: void };
}

export type CommandName = keyof CommandMap;
export type CommandArgs<N extends CommandName> = CommandMap[N]['args'];
export type CommandResult<N extends CommandName> = CommandMap[N]['result'];

// The arguments of a call: optional for a command that needs none.
export type CommandCallArgs<N extends CommandName> =
  NoArgs extends CommandArgs<N> ? [args?: CommandArgs<N>] : [args: CommandArgs<N>];

// The names at run time; the record type makes a missing or unknown name a compile error.
const commandNameSet: { [N in CommandName]: true } = {
  sign_in: true,
  app_info: true,
  sign_out: true,
  open_site: true,
  auth_status: true,
  api_request: true,
  ping_server: true,
  diagnostics: true,
  detect_games: true,
  check_update: true,
  open_checkout: true,
  launch_server: true,
  encode_avatar: true,
  cancel_sign_in: true,
  install_update: true,
};
export const commandNames = Object.keys(commandNameSet) as CommandName[];
