// The server catalog: which servers exist (the fixtures, or a larger generated catalog under the
// catalogSize switch), how one is answered as a list item or a full page, and the list query.
import { servers, connectInstructions } from '../../data/servers.mjs';
import { generatedServer } from '../../data/generated-servers.mjs';
import { GAME_IDS, REGIONS, SERVER_SORTS } from '../../data/contract.mjs';
import { DAY } from '../../data/time.mjs';
import { apiScenario } from './scenario.mjs';
import { answerLang, textIn } from './locale.mjs';
import { activeBans } from './world.mjs';
import { invalid } from './reply.mjs';

const generated = [];

export function catalog(platform) {
  const size = apiScenario(platform).catalogSize;
  if (size === null) return servers;
  if (size <= servers.length) return servers.slice(0, size);
  while (generated.length < size - servers.length) generated.push(generatedServer(generated.length));
  return servers.concat(generated.slice(0, size - servers.length));
}

export const serverById = (platform, id) => catalog(platform).find((s) => s.id === id) ?? null;
export const serverBySlug = (platform, slug) => catalog(platform).find((s) => s.slug === slug) ?? null;

const isoAt = (ms) => (ms === null ? null : new Date(ms).toISOString());

function statusOf(server, now) {
  const { checkedAgo, ...status } = server.status;
  return { ...status, checkedAt: checkedAgo === null ? null : isoAt(now - checkedAgo) };
}

function wipeTimes(server, now) {
  const w = server.wipe;
  if (!w || (w.lastAgo === null && w.nextIn === null)) return null;
  return {
    lastAt: w.lastAgo === null ? null : now - w.lastAgo,
    nextAt: w.nextIn === null ? null : now + w.nextIn,
  };
}

function wipeInfoOf(server, now) {
  const times = wipeTimes(server, now);
  if (!times) return null;
  return {
    lastAt: isoAt(times.lastAt),
    nextAt: isoAt(times.nextAt),
    nextSource: times.nextAt === null ? null : server.wipe.nextSource,
    nextForced: times.nextAt === null ? false : server.wipe.nextForced,
  };
}

function maintenanceOf(server, locale, now) {
  const m = server.maintenance;
  if (!m) return null;
  const from = now + m.fromIn;
  const until = now + m.untilIn;
  const lang = answerLang(m.note, locale, m.lang);
  return { from: isoAt(from), until: isoAt(until), active: from <= now && now < until, note: textIn(m.note, lang, m.lang), lang };
}

function restrictionOf(acc, server, now) {
  const ban = activeBans(acc, now).find(
    (b) => b.scope === 'platform' || (b.scope === 'game' && b.gameId === server.gameId) || (b.scope === 'server' && b.serverId === server.id),
  );
  return ban ? { code: ban.code, scope: ban.scope, endsAt: isoAt(ban.endsAt) } : null;
}

/**
 * @param {{locale: string, account: object | null, now: number}} ctx
 * @returns {import('../../../../ui/shared/contract').ServerListItem}
 */
export function serverListItem(server, { locale, account, now }) {
  const lang = answerLang(server.shortDescription, locale, server.lang);
  const item = {
    id: server.id,
    slug: server.slug,
    gameId: server.gameId,
    name: server.name,
    shortDescription: textIn(server.shortDescription, lang, server.lang),
    region: server.region,
    mode: server.mode,
    tags: [...server.tags],
    ownership: server.ownership,
    isDemo: server.isDemo,
    featured: server.featured,
    status: statusOf(server, now),
    wipeInfo: wipeInfoOf(server, now),
    maintenance: maintenanceOf(server, locale, now),
    lang,
  };
  if (account) {
    item.favorite = account.favorites.includes(server.id);
    const restricted = restrictionOf(account, server, now);
    if (restricted) item.restricted = restricted;
  }
  return item;
}

function upcomingWipes(server, now) {
  const times = wipeTimes(server, now);
  if (!times || times.nextAt === null || times.nextAt <= now) return [];
  const { everyDays, nextSource, nextForced } = server.wipe;
  const count = everyDays ? 6 : 1;
  return Array.from({ length: count }, (_, k) => ({
    at: isoAt(times.nextAt + k * (everyDays ?? 0) * DAY),
    forced: k === 0 && nextForced,
    source: nextSource,
  }));
}

/** @returns {import('../../../../ui/shared/contract').ServerDetail} */
export function serverDetail(server, ctx) {
  const item = serverListItem(server, ctx);
  const { lang } = item;
  const own = server.lang;
  const instructions = server.isDemo ? connectInstructions.demo : connectInstructions[server.gameId];
  const times = wipeTimes(server, ctx.now);
  return {
    ...item,
    description: textIn(server.description, lang, own),
    rules: textIn(server.rules, lang, own) ?? '',
    requiredVersion: server.requiredVersion,
    mods: server.mods.map((m) => ({ ...m })),
    wipe: server.wipe ? { description: textIn(server.wipe.description, lang, own), nextWipeAt: isoAt(times?.nextAt ?? null) } : null,
    upcomingWipes: upcomingWipes(server, ctx.now),
    connectInstructions: instructions[lang] ?? instructions.uk,
    address: server.connect ? `${server.connect.host}:${server.connect.port}` : null,
    partnerName: server.partnerName,
  };
}

/** Reads the list query; a refused parameter answers 400 with the field named in the details. */
export function readServerQuery(params) {
  const get = (name) => {
    const value = params.get(name);
    return value === null || value === '' ? null : value;
  };
  const query = {
    q: get('q')?.trim() || null,
    game: get('game'),
    region: get('region'),
    mode: get('mode'),
    status: get('status'),
    favorites: get('favorites'),
    sort: get('sort') ?? 'recommended',
  };
  const fields = {};
  if (query.q && query.q.length > 64) fields.q = 'too_long';
  if (query.game && !GAME_IDS.includes(query.game)) fields.game = 'one_of';
  if (query.region && !REGIONS.includes(query.region)) fields.region = 'one_of';
  if (query.mode && query.mode.length > 32) fields.mode = 'too_long';
  if (query.status && !['online', 'offline'].includes(query.status)) fields.status = 'one_of';
  if (query.favorites && !['true', 'false'].includes(query.favorites)) fields.favorites = 'boolean';
  if (!SERVER_SORTS.includes(query.sort)) fields.sort = 'one_of';
  if (Object.keys(fields).length) throw invalid(fields);
  return query;
}

// Recommended order: playable featured servers, other playable ones, stale, down or unknown, demo last.
function recommendedGroup(item) {
  const s = item.status;
  if (item.isDemo) return 4;
  if (s.source !== 'live' || !s.online || item.maintenance?.active) return 3;
  if (s.stale) return 2;
  return item.featured ? 0 : 1;
}

// Most recently wiped first; servers without a last wipe at the end (NaN from two of them falls through).
const lastWipe = (item) => (item.wipeInfo?.lastAt ? Date.parse(item.wipeInfo.lastAt) : -Infinity);
const byPlayers = (a, b) => (b.status.players ?? -1) - (a.status.players ?? -1);

export function sortServers(items, sort, locale, createdAgo) {
  const byName = (a, b) => a.name.localeCompare(b.name, locale);
  const compare = {
    recommended: (a, b) => recommendedGroup(a) - recommendedGroup(b) || byPlayers(a, b) || byName(a, b),
    players: (a, b) => byPlayers(a, b) || byName(a, b),
    name: byName,
    newest: (a, b) => createdAgo.get(a.id) - createdAgo.get(b.id) || byName(a, b),
    wiped: (a, b) => lastWipe(b) - lastWipe(a) || byName(a, b),
  }[sort];
  return items.sort(compare);
}

/** The catalog list for a query, as the signed-in account (or a guest) sees it. */
export function listServers(platform, query, ctx) {
  const all = catalog(platform);
  let items = all.map((s) => serverListItem(s, ctx));
  if (query.game) items = items.filter((i) => i.gameId === query.game);
  if (query.region) items = items.filter((i) => i.region === query.region);
  if (query.mode) items = items.filter((i) => i.mode.toLowerCase() === query.mode.toLowerCase());
  if (query.status) items = items.filter((i) => i.status.online === (query.status === 'online'));
  if (query.favorites === 'true') items = items.filter((i) => i.favorite === true);
  if (query.q) {
    const needle = query.q.toLocaleLowerCase(ctx.locale);
    items = items.filter((i) =>
      [i.name, i.slug, i.mode, i.gameId, i.shortDescription, ...i.tags].some((t) => t.toLocaleLowerCase(ctx.locale).includes(needle)),
    );
  }
  const createdAgo = new Map(all.map((s) => [s.id, s.createdAgo]));
  return sortServers(items, query.sort, ctx.locale, createdAgo);
}
