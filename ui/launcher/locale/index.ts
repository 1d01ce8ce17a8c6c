export {
  currentLocale,
  detectLocale,
  initialLocale,
  LOCALE_STORAGE_KEY,
  setLocale,
  subscribeLocale,
  type LocaleListener,
} from './localeStore';
export { getLocaleHelpers, localeHelpers, type LocaleHelpers } from './localeHelpers';
export { useLocale, useLocaleCode } from './useLocale';
export { pageStorage, readStored, writeStored } from './storage';
