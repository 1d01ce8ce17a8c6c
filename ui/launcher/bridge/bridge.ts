import { localizeSitePath } from '../../shared/i18n/localizeSitePath';
import { invoke } from '../invoke';
import { currentLocale } from '../locale/localeStore';
import type {
  AppInfo,
  CommandCallArgs,
  CommandName,
  CommandResult,
  DiagnosticsReport,
  GameDetection,
  LaunchOutcome,
  PingResult,
  UpdateCheck,
} from './commands';
import { hasErrorCode } from './errors';
import { inApp } from './inApp';
import { previewOnly } from './previewOnly';
import { notifySessionEnded, SESSION_ENDED_CODE } from './sessionEnded';

// In the browser preview site links open from the development origin of the web site.
const PREVIEW_WEB_BASE: string = import.meta.env.VITE_PREVIEW_WEB_BASE || window.location.origin;

const PREVIEW_APP_INFO: AppInfo = {
  version: '0.1.1',
  os: 'browser',
  arch: '',
  apiUrl: '',
  webUrl: '',
  configError: null,
  configDetail: null,
};

const PREVIEW_UPDATE_CHECK: UpdateCheck = { configured: false, available: false, version: null, notes: null };

// A command whose own platform request ended the stored session (Play, latency) answers
// "session_ended"; the interface learns of it exactly as from a platform reply that says so.
function call<N extends CommandName>(cmd: N, ...args: CommandCallArgs<N>): Promise<CommandResult<N>> {
  return invoke(cmd, ...args).catch((error: unknown) => {
    if (hasErrorCode(error, SESSION_ENDED_CODE)) notifySessionEnded();
    throw error;
  });
}

// One wrapper per native command except api_request (the platform client's). Results pass through as the
// native side gives them; failures reject with the command's error value.
export const bridge = {
  authStatus: (): Promise<boolean> => (inApp ? call('auth_status') : Promise.resolve(false)),

  signIn: (): Promise<void> =>
    inApp ? call('sign_in', { locale: currentLocale() }) : previewOnly(),

  cancelSignIn: (): Promise<boolean> => (inApp ? call('cancel_sign_in') : Promise.resolve(false)),

  signOut: (): Promise<void> => (inApp ? call('sign_out') : Promise.resolve()),

  openCheckout: (url: string): Promise<void> =>
    inApp ? call('open_checkout', { url }) : previewOnly(),

  openSite: (path: string): Promise<void> => {
    const localized = localizeSitePath(currentLocale(), path);
    if (inApp) return call('open_site', { path: localized });
    window.open(PREVIEW_WEB_BASE + localized, '_blank', 'noopener,noreferrer');
    return Promise.resolve();
  },

  launch: (serverId: string): Promise<LaunchOutcome> =>
    inApp
      ? call('launch_server', { serverId, locale: currentLocale() })
      : previewOnly(),

  ping: (serverId: string): Promise<PingResult> =>
    inApp ? call('ping_server', { serverId }) : Promise.resolve(null),

  detectGames: (): Promise<GameDetection> =>
    inApp ? call('detect_games') : Promise.resolve({ steamFound: false, steamPath: null, games: [] }),

  diagnostics: (): Promise<DiagnosticsReport> => (inApp ? call('diagnostics') : previewOnly()),

  checkUpdate: (): Promise<UpdateCheck> =>
    inApp ? call('check_update') : Promise.resolve({ ...PREVIEW_UPDATE_CHECK }),

  // On success the launcher is replaced by the installer and no answer comes back.
  installUpdate: (): Promise<void> => (inApp ? call('install_update') : previewOnly()),

  appInfo: (): Promise<AppInfo> => (inApp ? call('app_info') : Promise.resolve({ ...PREVIEW_APP_INFO })),

  // The avatar as WebP from its 256 x 256 RGBA pixels, for a web view that cannot write WebP itself (the
  // preview's browser can). The pixels travel as standard base64, built in slices: one call with every
  // byte as an argument would pass the engine's argument limit.
  encodeAvatar: (rgba: Uint8ClampedArray): Promise<string> => {
    let binary = '';
    for (let at = 0; at < rgba.length; at += 8192) binary += String.fromCharCode(...rgba.subarray(at, at + 8192));
    return inApp ? call('encode_avatar', { rgba: btoa(binary) }) : previewOnly();
  },
};

export type Bridge = typeof bridge;
