import type { Server } from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { repoRoot } from './paths';

interface PlatformCore {
  origin: string;
}

interface StandInModules {
  startPlatform: (options: { port: number }) => Promise<{ server: Server; platform: PlatformCore }>;
  issueToken: (platform: PlatformCore, userId: string) => string;
  IVANKA_ID: string;
}

export interface StandInProcess {
  origin: string;
  // a fresh session token of the well-stocked account, as a completed sign-in would store it
  tokenForIvanka: () => string;
  scenario: (switches: Record<string, unknown>) => Promise<void>;
  clearLog: () => Promise<void>;
  log: () => Promise<{ method: string; path: string; query: string; headers: Record<string, string> }[]>;
  close: () => Promise<void>;
}

async function load(relative: string): Promise<Record<string, unknown>> {
  return (await import(pathToFileURL(path.join(repoRoot, 'tools/dev-platform', relative)).href)) as Record<
    string,
    unknown
  >;
}

// The platform stand-in inside the test process, so that tests can issue session tokens the way the
// stand-in's own tests do. Everything else goes over loopback HTTP.
export async function startStandInProcess(): Promise<StandInProcess> {
  const modules = {
    ...(await load('platform.mjs')),
    ...(await load('routes/api/tokens.mjs')),
    ...(await load('data/accounts.mjs')),
  } as unknown as StandInModules;
  const { server, platform } = await modules.startPlatform({ port: 0 });
  const origin = platform.origin;
  const post = async (route: string, body: unknown = {}) => {
    await fetch(origin + route, { method: 'POST', body: JSON.stringify(body) });
  };
  return {
    origin,
    tokenForIvanka: () => modules.issueToken(platform, modules.IVANKA_ID),
    scenario: (switches) => post('/__scenario', switches),
    clearLog: () => post('/__log/clear'),
    log: async () => (await fetch(`${origin}/__log`)).json(),
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
