// Launch history of the signed-in account: the launcher reports every launch attempt (POST) and shows
// the recently played servers from it (GET, newest first).
import { apiRoute } from './api/api-route.mjs';
import { serverById } from './api/catalog.mjs';
import { created, fail, invalid, jsonBody } from './api/reply.mjs';
import { LAUNCH_OUTCOMES, UUID_PATTERN } from '../data/contract.mjs';

const KEPT_LAUNCHES = 50;

function launchView(platform, launch) {
  const server = serverById(platform, launch.serverId);
  if (!server) return null;
  const view = { serverId: server.id, serverSlug: server.slug, serverName: server.name, outcome: launch.outcome };
  if (launch.detail !== undefined) view.detail = launch.detail;
  view.at = new Date(launch.at).toISOString();
  return view;
}

function readLaunchRecord(body) {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) throw invalid({ body: 'object' });
  const fields = {};
  if (typeof body.serverId !== 'string' || !UUID_PATTERN.test(body.serverId)) fields.serverId = 'uuid';
  if (!LAUNCH_OUTCOMES.includes(body.outcome)) fields.outcome = 'one_of';
  if (body.detail !== undefined && (typeof body.detail !== 'string' || body.detail.length > 500)) {
    fields.detail = typeof body.detail === 'string' ? 'too_long' : 'text';
  }
  if (Object.keys(fields).length) throw invalid(fields);
  return body;
}

export default function register(platform) {
  apiRoute(platform, 'GET', '/me/launches', ({ account }) =>
    account.launches.map((l) => launchView(platform, l)).filter(Boolean),
  );

  apiRoute(platform, 'POST', '/me/launches', ({ account, body, now }) => {
    const record = readLaunchRecord(jsonBody(body));
    if (!serverById(platform, record.serverId)) throw fail(404, 'server_not_found');
    const launch = { serverId: record.serverId, outcome: record.outcome, detail: record.detail, at: now };
    account.launches = [launch, ...account.launches].slice(0, KEPT_LAUNCHES);
    return created(launchView(platform, launch));
  });
}
