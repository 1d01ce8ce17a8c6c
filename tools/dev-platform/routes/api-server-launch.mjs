// Launch descriptors: how the launcher joins a server (a Steam connect URI for Rust and CS2, an address
// to type in for Minecraft) and where it measures the latency: the server's loopback game server (see
// api/game-servers.mjs), started on the first request. Open to guests, since the catalog measures
// latency before anyone signs in. Demo entries have no game server and answer 409 "not_launchable".
import { apiRoute } from './api/api-route.mjs';
import { serverById } from './api/catalog.mjs';
import { gameServer } from './api/game-servers.mjs';
import { Reply, fail } from './api/reply.mjs';
import { connectInstructions } from '../data/servers.mjs';

const STEAM_APP_IDS = { rust: 252490, cs2: 730, minecraft: null };

const notLaunchableMessage = {
  uk: 'Демонстраційний сервер не можна запустити.',
  en: 'A demo server cannot be launched.',
  es: 'Un servidor de demostración no se puede iniciar.',
};

/** The address as a Steam connect URI writes it: IPv6 hosts in brackets. */
export const connectAddress = (host, port) => (host.includes(':') ? `[${host}]:${port}` : `${host}:${port}`);

export async function launchDescriptor(platform, server, locale) {
  const { host, port } = server.connect;
  const steamAppId = STEAM_APP_IDS[server.gameId];
  const viaSteam = steamAppId !== null;
  return {
    serverId: server.id,
    gameId: server.gameId,
    steamAppId,
    method: viaSteam ? 'steam_uri' : 'manual_address',
    uri: viaSteam ? `steam://connect/${connectAddress(host, port)}` : null,
    host,
    port,
    note: connectInstructions[server.gameId][locale],
    ping: await gameServer(platform, server),
  };
}

export default function register(platform) {
  apiRoute(
    platform,
    'GET',
    '/servers/:id/launch',
    async ({ params, locale }) => {
      const server = serverById(platform, params.id);
      if (!server) throw fail(404, 'server_not_found');
      if (!server.connect) {
        return new Reply(409, { error: { code: 'not_launchable', message: notLaunchableMessage[locale] } });
      }
      return launchDescriptor(platform, server, locale);
    },
    { guest: true },
  );
}
