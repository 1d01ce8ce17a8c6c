// Registers a platform API route twice: under /v1 for the launcher, and under /preview-api/v1 for the
// interface opened in an ordinary browser during development (same handler, same data).
//
// Every API request goes through the same steps: the API scenario switches (scenario.mjs); the
// language (X-Locale, else Accept-Language, else Ukrainian); the bearer token (an unknown, revoked or
// expired one answers 401 on every route, a missing one only on routes that are not open to guests);
// then the handler, which answers a JSON value (200), a `Reply`, or throws an `ApiFailure`.
import { world, account } from './world.mjs';
import { tokenUserId } from './tokens.mjs';
import { requestLocale } from './locale.mjs';
import { apiScenario } from './scenario.mjs';
import { ApiFailure, Reply, errorBody, fail, sendApiValue } from './reply.mjs';

export const API_PREFIXES = ['/v1', '/preview-api/v1'];

const scenarioCodes = { 401: 'invalid_token', 503: 'unavailable' };

function signedInAccount(platform, req) {
  const header = req.headers.authorization;
  if (header === undefined) return null;
  const match = /^Bearer (\S+)$/.exec(header);
  const userId = match && tokenUserId(platform, match[1]);
  const acc = userId && account(platform, userId);
  if (!acc) throw fail(401, 'invalid_token');
  return acc;
}

/**
 * @param {string} path  the path after the prefix, with :name parameters ("/servers/:slug")
 * @param {(ctx: object) => unknown} handler  gets {platform, req, url, params, body, locale, account, now}
 * @param {{guest?: boolean}} options  guest: the route also answers without a token
 */
export function apiRoute(platform, method, path, handler, { guest = false } = {}) {
  async function serve(req, res, { url, params, body }) {
    world(platform);
    const scenario = apiScenario(platform);
    const locale = requestLocale(req);
    let status = 200;
    let value;
    try {
      if (scenario.apiFail) throw fail(scenario.apiFail, scenarioCodes[scenario.apiFail] ?? 'scenario');
      const acc = signedInAccount(platform, req);
      if (!acc && !guest) throw fail(401, 'unauthorized');
      value = await handler({ platform, req, url, params, body, locale, account: acc, now: Date.now() });
      if (value instanceof Reply) ({ status, value } = value);
    } catch (error) {
      if (!(error instanceof ApiFailure)) throw error;
      status = error.status;
      value = errorBody(error, locale);
    }
    sendApiValue(res, status, value, scenario);
  }
  for (const prefix of API_PREFIXES) platform.route(method, prefix + path, serve);
}
