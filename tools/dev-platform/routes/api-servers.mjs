// Catalog API: the server list with its query, one server's page and its online history. Open to
// guests; a signed-in account also gets its favourite flags and the bans that apply to it.
import { apiRoute } from './api/api-route.mjs';
import { listServers, readServerQuery, serverBySlug, serverDetail } from './api/catalog.mjs';
import { serverHistory } from './api/history.mjs';
import { HISTORY_RANGES } from '../data/contract.mjs';
import { fail, invalid } from './api/reply.mjs';

function serverOf(ctx) {
  const server = serverBySlug(ctx.platform, ctx.params.slug);
  if (!server) throw fail(404, 'server_not_found');
  return server;
}

export default function register(platform) {
  apiRoute(platform, 'GET', '/servers', (ctx) => listServers(platform, readServerQuery(ctx.url.searchParams), ctx), { guest: true });

  apiRoute(platform, 'GET', '/servers/:slug', (ctx) => serverDetail(serverOf(ctx), ctx), { guest: true });

  apiRoute(
    platform,
    'GET',
    '/servers/:slug/history',
    (ctx) => {
      const range = ctx.url.searchParams.get('range') || '24h';
      if (!HISTORY_RANGES.includes(range)) throw invalid({ range: 'one_of' });
      return serverHistory(serverOf(ctx), range, ctx.now);
    },
    { guest: true },
  );
}
