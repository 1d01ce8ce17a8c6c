// The launcher's native side as the page sees it, scripted from the test: answers the commands, keeps
// the session token, and forwards api_request to the platform stand-in the way the real gateway does
// (bearer token, and the session ended by a 401 to a request that carried it).

import type { CommandName } from '../../launcher/bridge/commands';

export type Envelope = { ok: true; value: unknown } | { ok: false; error: unknown };
export type CommandArgs = Record<string, unknown>;
export type CommandHandler = (args: CommandArgs) => Envelope | Promise<Envelope>;

export const ok = (value: unknown = null): Envelope => ({ ok: true, value });
export const fail = (error: unknown): Envelope => ({ ok: false, error });

export interface FakeNativeOptions {
  apiOrigin: string;
  // what a completed browser sign-in stores
  issueToken: () => string;
  token?: string | null;
}

export class FakeNative {
  token: string | null;
  // api_request answers as when the platform cannot be reached
  offline = false;
  readonly calls: { cmd: string; args: CommandArgs }[] = [];
  readonly handlers = new Map<string, CommandHandler>();

  readonly apiOrigin: string;
  // what detect_games finds, also in the diagnostics report
  readonly detection = { steamFound: true, steamPath: '/steam', games: [] };

  constructor(private readonly options: FakeNativeOptions) {
    this.apiOrigin = options.apiOrigin;
    this.token = options.token ?? null;
  }

  // Replaces the answer of one command for the rest of the test.
  on(cmd: CommandName, handler: CommandHandler): this {
    this.handlers.set(cmd, handler);
    return this;
  }

  count(cmd: CommandName): number {
    return this.calls.filter((call) => call.cmd === cmd).length;
  }

  apiCalls(): { method: string; path: string }[] {
    return this.calls
      .filter((call) => call.cmd === 'api_request')
      .map((call) => ({ method: String(call.args.method), path: String(call.args.path) }));
  }

  // The page sends and receives JSON texts through the exposed binding.
  async handle(text: string): Promise<string> {
    const { cmd, args } = JSON.parse(text) as { cmd: string; args: CommandArgs };
    this.calls.push({ cmd, args });
    const handler = this.handlers.get(cmd) ?? ((a: CommandArgs) => this.standard(cmd, a));
    return JSON.stringify(await handler(args));
  }

  // What the command answers when the test has not replaced it.
  async standard(cmd: string, args: CommandArgs): Promise<Envelope> {
    switch (cmd) {
      case 'app_info':
        return ok({
          version: '0.1.3',
          os: 'linux',
          arch: 'x86_64',
          apiUrl: this.options.apiOrigin,
          webUrl: this.options.apiOrigin,
          configError: null,
          configDetail: null,
        });
      case 'auth_status':
        return ok(this.token !== null);
      case 'sign_in':
        this.token = this.options.issueToken();
        return ok(null);
      case 'cancel_sign_in':
        return ok(false);
      case 'sign_out':
        this.token = null;
        return ok(null);
      case 'api_request':
        return this.apiRequest(args);
      case 'ping_server':
        return ok(42);
      case 'launch_server':
        return ok({ outcome: 'launchRequested', address: '127.0.0.1:28015' });
      case 'detect_games':
        return ok(this.detection);
      case 'diagnostics':
        return ok({
          version: '0.1.3',
          os: 'linux',
          arch: 'x86_64',
          apiUrl: this.options.apiOrigin,
          apiReachable: true,
          apiLatencyMs: 12,
          signedIn: this.token !== null,
          secureStoreAvailable: true,
          updatesConfigured: false,
          detection: this.detection,
        });
      case 'open_site':
        return ok(null);
      default:
        return fail(`Command ${cmd} not allowed`);
    }
  }

  private async apiRequest(args: CommandArgs): Promise<Envelope> {
    if (this.offline) return fail({ code: 'network', message: "Немає з'єднання з сервером KELU Velka" });
    const sentToken = this.token;
    const headers: Record<string, string> = { ...(args.headers as Record<string, string> | null) };
    if (sentToken) headers.authorization = `Bearer ${sentToken}`;
    const body = args.body === null || args.body === undefined ? undefined : JSON.stringify(args.body);
    if (body !== undefined) headers['content-type'] = 'application/json';
    let response: Response;
    try {
      response = await fetch(this.options.apiOrigin + String(args.path), { method: String(args.method), headers, body });
    } catch {
      return fail({ code: 'network', message: "Немає з'єднання з сервером KELU Velka" });
    }
    const text = await response.text();
    let json: unknown;
    try {
      json = text === '' ? null : JSON.parse(text);
    } catch {
      return fail({ code: 'bad_response', message: 'Некоректна відповідь сервера' });
    }
    if (response.status === 401 && sentToken) {
      this.token = null;
      return ok({ status: 401, json, sessionEnded: true });
    }
    return ok({ status: response.status, json });
  }
}

// Installed before the bundle loads, as the launcher's host does: the base object prototype frozen, then
// the message handler whose postMessage answers the reply envelope.
export const fakeChannelScript = `(() => {
  Object.freeze(Object.prototype);
  const velka = {
    postMessage: (message) => window.__velkaNative(JSON.stringify(message)).then((text) => JSON.parse(text)),
  };
  Object.defineProperty(window, 'webkit', { value: Object.freeze({ messageHandlers: Object.freeze({ velka }) }) });
})();`;
