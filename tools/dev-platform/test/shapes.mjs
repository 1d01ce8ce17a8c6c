// The platform records as the interface reads them, written as shapes, and a checker that lists every
// place a value differs: a missing or unknown key, a wrong type, a value outside its enumeration.
import * as c from '../data/contract.mjs';

const nullable = (want) => ({ nullable: want });
const oneOf = (values) => ({ oneOf: values });
const listOf = (want) => ({ listOf: want });

const primitive = {
  any: () => true,
  string: (v) => typeof v === 'string',
  integer: (v) => Number.isInteger(v),
  number: (v) => typeof v === 'number' && Number.isFinite(v),
  boolean: (v) => typeof v === 'boolean',
  iso: (v) => typeof v === 'string' && Number.isFinite(Date.parse(v)),
  uuid: (v) => typeof v === 'string' && c.UUID_PATTERN.test(v),
};

/** Problems of `value` against `want`, each as "path: what". */
export function shapeProblems(value, want, path = '$') {
  if (typeof want === 'string') return primitive[want](value) ? [] : [`${path}: not ${want} (${JSON.stringify(value)})`];
  if (want.nullable) return value === null ? [] : shapeProblems(value, want.nullable, path);
  if (want.oneOf) return want.oneOf.includes(value) ? [] : [`${path}: ${JSON.stringify(value)} not one of ${want.oneOf}`];
  if (want.listOf) {
    if (!Array.isArray(value)) return [`${path}: not a list`];
    return value.flatMap((item, i) => shapeProblems(item, want.listOf, `${path}[${i}]`));
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return [`${path}: not an object`];
  const problems = [];
  const known = new Set();
  for (const [rawKey, inner] of Object.entries(want)) {
    const optional = rawKey.endsWith('?');
    const key = optional ? rawKey.slice(0, -1) : rawKey;
    known.add(key);
    if (!(key in value)) {
      if (!optional) problems.push(`${path}.${key}: missing`);
      continue;
    }
    problems.push(...shapeProblems(value[key], inner, `${path}.${key}`));
  }
  for (const key of Object.keys(value)) if (!known.has(key)) problems.push(`${path}.${key}: not in the record`);
  return problems;
}

const locale = oneOf(c.LOCALES);
const gameId = oneOf(c.GAME_IDS);

export const ServerStatus = {
  online: 'boolean',
  players: nullable('integer'),
  maxPlayers: nullable('integer'),
  version: nullable('string'),
  map: nullable('string'),
  backendRttMs: nullable('number'),
  checkedAt: nullable('iso'),
  stale: 'boolean',
  source: oneOf(c.STATUS_SOURCES),
  queued: nullable('integer'),
};

export const ServerListItem = {
  id: 'uuid',
  slug: 'string',
  gameId,
  name: 'string',
  shortDescription: 'string',
  region: oneOf(c.REGIONS),
  mode: 'string',
  tags: listOf('string'),
  ownership: oneOf(c.OWNERSHIPS),
  isDemo: 'boolean',
  featured: 'boolean',
  status: ServerStatus,
  wipeInfo: nullable({ lastAt: nullable('iso'), nextAt: nullable('iso'), nextSource: nullable(oneOf(['schedule', 'manual'])), nextForced: 'boolean' }),
  maintenance: nullable({ from: 'iso', until: 'iso', active: 'boolean', note: nullable('string'), lang: locale }),
  lang: locale,
  'favorite?': 'boolean',
  'restricted?': { code: 'string', scope: oneOf(c.RESTRICTION_SCOPES), endsAt: nullable('iso') },
};

export const ServerDetail = {
  ...ServerListItem,
  description: 'string',
  rules: 'string',
  requiredVersion: nullable('string'),
  mods: listOf({ name: 'string', version: nullable('string') }),
  wipe: nullable({ description: 'string', nextWipeAt: nullable('iso') }),
  upcomingWipes: listOf({ at: 'iso', forced: 'boolean', source: oneOf(['schedule', 'manual']) }),
  connectInstructions: 'string',
  address: nullable('string'),
  partnerName: nullable('string'),
};

export const ServerHistory = {
  range: oneOf(c.HISTORY_RANGES),
  bucketMinutes: 'integer',
  from: 'iso',
  to: 'iso',
  isDemo: 'boolean',
  points: listOf({ at: 'iso', players: nullable('integer'), maxPlayers: nullable('integer'), onlineRatio: nullable('number'), samples: 'integer' }),
  summary: {
    peakPlayers: nullable('integer'),
    avgPlayers: nullable('number'),
    uptimePct: nullable('number'),
    sampleCount: 'integer',
    maxPlayers: nullable('integer'),
  },
};

export const RecentLaunch = {
  serverId: 'uuid',
  serverSlug: 'string',
  serverName: 'string',
  outcome: oneOf(c.LAUNCH_OUTCOMES),
  'detail?': 'string',
  'at?': 'iso',
};

export const Product = {
  id: 'uuid',
  sku: 'string',
  gameId,
  serverId: nullable('uuid'),
  serverName: nullable('string'),
  category: oneOf(c.PRODUCT_CATEGORIES),
  title: 'string',
  description: 'string',
  priceCents: 'integer',
  currency: oneOf([c.CURRENCY]),
  durationDays: nullable('integer'),
  requiresSteam: 'boolean',
  requiresLinkedAccount: nullable(oneOf(c.LINKED_PROVIDERS)),
  available: 'boolean',
  unavailableReason: nullable('string'),
  lang: locale,
};

export const Cart = {
  items: listOf({ productId: 'uuid', quantity: 'integer', product: Product, lineTotalCents: 'integer' }),
  totalCents: 'integer',
  currency: oneOf([c.CURRENCY]),
  problems: listOf('string'),
};

export const CheckoutReply = { orderId: 'uuid', checkoutUrl: 'string' };

export const Delivery = {
  id: 'string',
  action: oneOf(['grant', 'revoke']),
  status: oneOf(c.DELIVERY_STATUSES),
  attempts: 'integer',
  lastError: nullable('string'),
  deliveredAt: nullable('iso'),
  nextAttemptAt: nullable('iso'),
};

export const Order = {
  id: 'uuid',
  kind: oneOf(c.ORDER_KINDS),
  status: oneOf(c.ORDER_STATUSES),
  totalCents: 'integer',
  refundedCents: 'integer',
  currency: oneOf([c.CURRENCY]),
  createdAt: 'iso',
  paidAt: nullable('iso'),
  method: oneOf(c.PAYMENT_METHODS),
  checkoutUrl: nullable('string'),
  items: listOf({ title: 'string', serverName: nullable('string'), quantity: 'integer', unitPriceCents: 'integer', durationDays: nullable('integer') }),
  deliveries: listOf(Delivery),
};

export const Entitlement = {
  id: 'string',
  title: 'string',
  serverName: nullable('string'),
  status: oneOf(c.ENTITLEMENT_STATUSES),
  source: oneOf(['order', 'subscription', 'admin']),
  startsAt: nullable('iso'),
  expiresAt: nullable('iso'),
  delivery: nullable(Delivery),
};

export const NewsItem = {
  id: 'string',
  slug: 'string',
  kind: oneOf(c.NEWS_KINDS),
  title: 'string',
  summary: 'string',
  body: 'string',
  gameId: nullable(gameId),
  publishedAt: 'iso',
  isDemo: 'boolean',
  lang: locale,
};

export const NewsUnread = { count: 'integer', since: 'iso' };

export const PlatformInfo = {
  name: 'string',
  owner: 'string',
  ownerShort: 'string',
  operator: 'string',
  contactEmail: 'string',
  operatorTaxId: 'string',
  operatorAddress: 'string',
  operatorRegistry: 'string',
  currency: oneOf([c.CURRENCY]),
  paymentProvider: nullable('string'),
  cryptoProvider: nullable('string'),
  paymentMethods: listOf(oneOf(c.PAYMENT_METHODS)),
  paymentsAvailable: 'boolean',
  paymentsTestMode: 'boolean',
  subscriptionsAvailable: 'boolean',
  hasDemoServers: 'boolean',
  'publicBans?': oneOf(['off', 'stats', 'list']),
  'banRetentionDays?': 'integer',
};

export const CurrentUser = {
  id: 'uuid',
  email: 'string',
  displayName: 'string',
  role: oneOf(c.ROLES),
  locale,
  emailVerified: 'boolean',
  mfaEnabled: 'boolean',
  passkeyCount: 'integer',
  linkedAccounts: listOf({ provider: oneOf(c.LINKED_PROVIDERS), externalId: 'string', displayName: nullable('string'), linkedAt: 'iso' }),
  wipeEmails: 'boolean',
  createdAt: 'iso',
  'bio?': 'string',
  'profileAccent?': oneOf(c.PROFILE_ACCENTS),
  'avatarDataUrl?': nullable('string'),
  'restriction?': { platform: nullable({ code: 'string', endsAt: nullable('iso') }), activeBans: 'integer', hasHistory: 'boolean' },
};

export const ApiErrorBody = { error: { code: 'string', message: 'string', 'details?': 'any' } };

export { listOf };
