import type { Locale } from '../contract/enums';

// Per-language facts: the Intl tag used for every formatter, the og tag of the web site, the language's
// own name (the language select), the prefix of web-site paths and whether a comma follows the weekday.
export const intlTags: Readonly<Record<Locale, string>> = { uk: 'uk-UA', en: 'en-GB', es: 'es-ES' };

export const ogTags: Readonly<Record<Locale, string>> = { uk: 'uk_UA', en: 'en_GB', es: 'es_ES' };

export const ownLanguageNames: Readonly<Record<Locale, string>> = { uk: "Українська", en: "English", es: "Español" };

// languageNamesIn[interface language][language]: how the interface language names each language.
export const languageNamesIn: Readonly<Record<Locale, Readonly<Record<Locale, string>>>> = {
  uk: { uk: "українською", en: "англійською", es: "іспанською" },
  en: { uk: "Ukrainian", en: "English", es: "Spanish" },
  es: { uk: "ucraniano", en: "inglés", es: "español" },
};

export const sitePathPrefixes: Readonly<Record<Locale, string>> = { uk: '', en: '/en', es: '/es' };

export const weekdayCommas: Readonly<Record<Locale, string>> = { uk: ',', en: '', es: ',' };

// Dates and times are always shown in Kyiv time, whatever the computer's own zone.
export const KYIV_TIME_ZONE = 'Europe/Kiev';
