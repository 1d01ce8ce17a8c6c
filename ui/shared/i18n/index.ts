export { fillPlaceholders, type TextParams } from './fillPlaceholders';
export { formatDate, formatMoney, formatNumber, formatRelative, formatWipeTime } from './format';
export {
  intlTags,
  KYIV_TIME_ZONE,
  languageNamesIn,
  ogTags,
  ownLanguageNames,
  sitePathPrefixes,
  weekdayCommas,
} from './localeFacts';
export { localizeSitePath } from './localizeSitePath';
export { makeTranslator, type SiteTranslator } from './makeTranslator';
export { siteEn, siteEs, siteUk, type SiteTable, type SiteTextKey } from './siteTexts';
