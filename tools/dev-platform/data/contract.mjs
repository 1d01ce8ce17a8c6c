// The enumerations the stand-in needs to validate queries and bodies and to build its replies. The
// records themselves are described once, by the interface's schemas (ui/shared/contract); the stand-in's
// tests check every reply against them and these lists against the interface's own.

export const LOCALES = ['uk', 'en', 'es'];
export const GAME_IDS = ['rust', 'minecraft', 'cs2'];
export const REGIONS = ['eu-central', 'eu-west', 'eu-east', 'na-east', 'na-west', 'asia'];
export const CURRENCY = 'EUR';
export const ORDER_STATUSES = ['pending', 'paid', 'failed', 'expired', 'refunded', 'partially_refunded', 'disputed'];
export const PAYMENT_METHODS = ['card', 'crypto'];
export const SERVER_SORTS = ['recommended', 'players', 'name', 'newest', 'wiped'];
export const HISTORY_RANGES = ['24h', '7d'];
export const PROFILE_ACCENTS = ['ember', 'cyan', 'violet', 'emerald'];
export const RETURN_TO = ['web', 'launcher'];
export const LAUNCH_OUTCOMES = ['launch_requested', 'client_missing', 'failed'];

export const UUID_PATTERN = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
