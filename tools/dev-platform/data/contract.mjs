// The platform's records and enumerations as the launcher reads and sends them. The enumerations are
// used for validating queries and bodies; the typedefs document what the API modules produce.

export const LOCALES = ['uk', 'en', 'es'];
export const ROLES = ['user', 'support', 'moderator', 'admin', 'owner'];
export const GAME_IDS = ['rust', 'minecraft', 'cs2'];
export const OWNERSHIPS = ['velka', 'partner'];
export const REGIONS = ['eu-central', 'eu-west', 'eu-east', 'na-east', 'na-west', 'asia'];
export const CURRENCY = 'EUR';
export const ORDER_STATUSES = ['pending', 'paid', 'failed', 'expired', 'refunded', 'partially_refunded', 'disputed'];
export const ORDER_KINDS = ['purchase', 'donation'];
export const PAYMENT_METHODS = ['card', 'crypto'];
export const DELIVERY_STATUSES = ['pending', 'in_progress', 'delivered', 'failed', 'cancelled'];
export const ENTITLEMENT_STATUSES = ['pending', 'active', 'expired', 'revoked', 'suspended'];
export const PRODUCT_CATEGORIES = ['privilege', 'kit', 'cosmetic', 'service'];
export const NEWS_KINDS = ['news', 'maintenance', 'patch'];
export const STATUS_SOURCES = ['live', 'demo', 'none'];
export const SERVER_SORTS = ['recommended', 'players', 'name', 'newest', 'wiped'];
export const HISTORY_RANGES = ['24h', '7d'];
export const PROFILE_ACCENTS = ['ember', 'cyan', 'violet', 'emerald'];
export const RETURN_TO = ['web', 'launcher'];
export const RESTRICTION_SCOPES = ['server', 'game', 'platform'];
export const LINKED_PROVIDERS = ['steam', 'minecraft'];
export const LAUNCH_OUTCOMES = ['launch_requested', 'client_missing', 'failed'];

export const UUID_PATTERN = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

/** @typedef {'uk' | 'en' | 'es'} Locale */
/** @typedef {'rust' | 'minecraft' | 'cs2'} GameId */
/** @typedef {Partial<Record<Locale, string>>} Texts  One text per language; at least the record's own language. */

/**
 * @typedef {object} ServerStatus
 * @property {boolean} online
 * @property {number | null} players
 * @property {number | null} maxPlayers
 * @property {string | null} version
 * @property {string | null} map
 * @property {number | null} backendRttMs
 * @property {string | null} checkedAt
 * @property {boolean} stale
 * @property {'live' | 'demo' | 'none'} source
 * @property {number | null} queued
 */

/**
 * @typedef {object} WipeInfo
 * @property {string | null} lastAt
 * @property {string | null} nextAt
 * @property {'schedule' | 'manual' | null} nextSource
 * @property {boolean} nextForced
 */

/**
 * @typedef {object} Maintenance
 * @property {string} from
 * @property {string} until
 * @property {boolean} active
 * @property {string | null} note
 * @property {Locale} lang
 */

/**
 * @typedef {object} ServerListItem
 * @property {string} id
 * @property {string} slug
 * @property {GameId} gameId
 * @property {string} name
 * @property {string} shortDescription
 * @property {string} region
 * @property {string} mode
 * @property {string[]} tags
 * @property {'velka' | 'partner'} ownership
 * @property {boolean} isDemo
 * @property {boolean} featured
 * @property {ServerStatus} status
 * @property {WipeInfo | null} wipeInfo
 * @property {Maintenance | null} maintenance
 * @property {Locale} lang
 * @property {boolean} [favorite]
 * @property {{code: string, scope: 'server' | 'game' | 'platform', endsAt: string | null}} [restricted]
 */

/**
 * @typedef {ServerListItem & {
 *   description: string, rules: string, requiredVersion: string | null,
 *   mods: {name: string, version: string | null}[],
 *   wipe: {description: string, nextWipeAt: string | null} | null,
 *   upcomingWipes: {at: string, forced: boolean, source: 'schedule' | 'manual'}[],
 *   connectInstructions: string, address: string | null, partnerName: string | null,
 * }} ServerDetail
 */

/**
 * @typedef {object} HistoryPoint
 * @property {string} at
 * @property {number | null} players
 * @property {number | null} maxPlayers
 * @property {number | null} onlineRatio
 * @property {number} samples
 */

/**
 * @typedef {object} ServerHistory
 * @property {'24h' | '7d'} range
 * @property {number} bucketMinutes
 * @property {string} from
 * @property {string} to
 * @property {boolean} isDemo
 * @property {HistoryPoint[]} points
 * @property {{peakPlayers: number | null, avgPlayers: number | null, uptimePct: number | null,
 *   sampleCount: number, maxPlayers: number | null}} summary
 */

/**
 * @typedef {object} Product
 * @property {string} id
 * @property {string} sku
 * @property {GameId} gameId
 * @property {string | null} serverId
 * @property {string | null} serverName
 * @property {'privilege' | 'kit' | 'cosmetic' | 'service'} category
 * @property {string} title
 * @property {string} description
 * @property {number} priceCents
 * @property {'EUR'} currency
 * @property {number | null} durationDays
 * @property {boolean} requiresSteam
 * @property {'steam' | 'minecraft' | null} requiresLinkedAccount
 * @property {boolean} available
 * @property {string | null} unavailableReason
 * @property {Locale} lang
 */

/**
 * @typedef {object} Cart
 * @property {{productId: string, quantity: number, product: Product, lineTotalCents: number}[]} items
 * @property {number} totalCents
 * @property {'EUR'} currency
 * @property {string[]} problems
 */

/**
 * @typedef {object} Delivery
 * @property {string} id
 * @property {'grant' | 'revoke'} action
 * @property {string} status
 * @property {number} attempts
 * @property {string | null} lastError
 * @property {string | null} deliveredAt
 * @property {string | null} nextAttemptAt
 */

/**
 * @typedef {object} Order
 * @property {string} id
 * @property {'purchase' | 'donation'} kind
 * @property {string} status
 * @property {number} totalCents
 * @property {number} refundedCents
 * @property {'EUR'} currency
 * @property {string} createdAt
 * @property {string | null} paidAt
 * @property {'card' | 'crypto'} method
 * @property {string | null} checkoutUrl
 * @property {{title: string, serverName: string | null, quantity: number, unitPriceCents: number,
 *   durationDays: number | null}[]} items
 * @property {Delivery[]} deliveries
 */

/**
 * @typedef {object} Entitlement
 * @property {string} id
 * @property {string} title
 * @property {string | null} serverName
 * @property {string} status
 * @property {'order' | 'subscription' | 'admin'} source
 * @property {string | null} startsAt
 * @property {string | null} expiresAt
 * @property {Delivery | null} delivery
 */

/**
 * @typedef {object} NewsItem
 * @property {string} id
 * @property {string} slug
 * @property {'news' | 'maintenance' | 'patch'} kind
 * @property {string} title
 * @property {string} summary
 * @property {string} body
 * @property {GameId | null} gameId
 * @property {string} publishedAt
 * @property {boolean} isDemo
 * @property {Locale} lang
 */

/**
 * @typedef {object} CurrentUser
 * @property {string} id
 * @property {string} email
 * @property {string} displayName
 * @property {'user' | 'support' | 'moderator' | 'admin' | 'owner'} role
 * @property {Locale} locale
 * @property {boolean} emailVerified
 * @property {boolean} mfaEnabled
 * @property {number} passkeyCount
 * @property {{provider: 'steam' | 'minecraft', externalId: string, displayName: string | null,
 *   linkedAt: string}[]} linkedAccounts
 * @property {boolean} wipeEmails
 * @property {string} createdAt
 * @property {string} [bio]
 * @property {'ember' | 'cyan' | 'violet' | 'emerald'} [profileAccent]
 * @property {string | null} [avatarDataUrl]
 * @property {{platform: {code: string, endsAt: string | null} | null, activeBans: number,
 *   hasHistory: boolean}} [restriction]
 */
