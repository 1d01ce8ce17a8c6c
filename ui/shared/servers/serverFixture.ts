import type { ServerDetail, ServerListItem, ServerStatus } from '../contract/servers';

// A valid list item for tests: a live, online Rust server; `status` overrides merge into the status.
export function serverFixture(
  over: Partial<Omit<ServerListItem, 'status'>> & { status?: Partial<ServerStatus> } = {},
): ServerListItem {
  const { status, ...rest } = over;
  return {
    id: 'srv-1',
    slug: 'rust-main',
    gameId: 'rust',
    name: 'Main',
    shortDescription: 'Vanilla',
    region: 'eu-central',
    mode: 'vanilla',
    tags: [],
    ownership: 'velka',
    isDemo: false,
    featured: false,
    wipeInfo: null,
    maintenance: null,
    lang: 'en',
    ...rest,
    status: {
      online: true,
      players: 10,
      maxPlayers: 100,
      version: null,
      map: null,
      backendRttMs: null,
      checkedAt: new Date(Date.now() - 60_000).toISOString(),
      stale: false,
      source: 'live',
      queued: null,
      ...status,
    },
  };
}

// A valid server page record for tests: the list item above with empty page fields; `status` merges as there.
export function serverDetailFixture(
  over: Partial<Omit<ServerDetail, 'status'>> & { status?: Partial<ServerStatus> } = {},
): ServerDetail {
  const { status, ...rest } = over;
  return {
    ...serverFixture({ status }),
    description: '',
    rules: '',
    requiredVersion: null,
    mods: [],
    wipe: null,
    upcomingWipes: [],
    connectInstructions: '',
    address: null,
    partnerName: null,
    ...rest,
  };
}
