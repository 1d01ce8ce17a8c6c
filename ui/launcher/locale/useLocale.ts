import { useSyncExternalStore } from 'react';
import type { Locale } from '../../shared/contract/enums';
import { getLocaleHelpers, type LocaleHelpers } from './localeHelpers';
import { currentLocale, subscribeLocale } from './localeStore';

export function useLocaleCode(): Locale {
  return useSyncExternalStore(subscribeLocale, currentLocale);
}

// How every screen gets its texts; it re-renders when the language changes.
export function useLocale(): LocaleHelpers {
  return getLocaleHelpers(useLocaleCode());
}
