// Favourite servers of the signed-in account, newest first.
import { apiRoute } from './api/api-route.mjs';
import { catalog, serverById, serverListItem } from './api/catalog.mjs';
import { fail, noContent } from './api/reply.mjs';

export default function register(platform) {
  apiRoute(platform, 'GET', '/me/favorites', (ctx) => {
    const servers = new Map(catalog(platform).map((s) => [s.id, s]));
    return ctx.account.favorites.filter((id) => servers.has(id)).map((id) => serverListItem(servers.get(id), ctx));
  });

  apiRoute(platform, 'PUT', '/me/favorites/:id', ({ account, params }) => {
    if (!serverById(platform, params.id)) throw fail(404, 'server_not_found');
    if (!account.favorites.includes(params.id)) account.favorites.unshift(params.id);
    return noContent();
  });

  apiRoute(platform, 'DELETE', '/me/favorites/:id', ({ account, params }) => {
    account.favorites = account.favorites.filter((id) => id !== params.id);
    return noContent();
  });
}
