import { isLocale, type Locale } from '../../shared/contract/enums';
import { readStored, writeStored } from './storage';

export const LOCALE_STORAGE_KEY = 'kv_launcher_locale';

export type LocaleListener = (locale: Locale) => void;

// The browser language's first subtag when it is one of ours, English for any other language, and
// Ukrainian when the browser reports none.
export function detectLocale(language: string = navigator.language ?? ''): Locale {
  const lower = (language ?? '').toLowerCase();
  if (!lower) return 'uk';
  const primary = lower.split('-')[0];
  return isLocale(primary) ? primary : 'en';
}

export function initialLocale(): Locale {
  const stored = readStored(LOCALE_STORAGE_KEY);
  return isLocale(stored) ? stored : detectLocale();
}

// Decided once when the script loads, before anything renders.
let current: Locale = initialLocale();
document.documentElement.lang = current;
const listeners = new Set<LocaleListener>();

export function currentLocale(): Locale {
  return current;
}

export function setLocale(locale: Locale): void {
  if (locale === current) return;
  current = locale;
  writeStored(LOCALE_STORAGE_KEY, locale);
  document.documentElement.lang = locale;
  for (const listener of [...listeners]) listener(locale);
}

export function subscribeLocale(listener: LocaleListener): () => void {
  // A wrapper per subscription, so that subscribing the same function twice still counts twice.
  const entry: LocaleListener = (locale) => listener(locale);
  listeners.add(entry);
  return () => {
    listeners.delete(entry);
  };
}
