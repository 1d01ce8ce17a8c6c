// The language of a request and of the texts answered in it. The launcher sends X-Locale; a browser
// sends Accept-Language; without either the platform answers in Ukrainian.
import { LOCALES } from '../../data/contract.mjs';

export const DEFAULT_LOCALE = 'uk';

export function requestLocale(req) {
  const explicit = req.headers['x-locale'];
  if (LOCALES.includes(explicit)) return explicit;
  const accepted = String(req.headers['accept-language'] ?? '')
    .split(',')
    .map((part) => part.trim().split(';')[0].split('-')[0].toLowerCase());
  return accepted.find((tag) => LOCALES.includes(tag)) ?? DEFAULT_LOCALE;
}

/** The language a record's texts are answered in: the asked one when the record has it, else its own. */
export function answerLang(texts, locale, ownLang) {
  return texts?.[locale] ? locale : ownLang;
}

/** One text of a record in the given language, falling back to the record's own language. */
export function textIn(texts, lang, ownLang) {
  if (texts == null) return null;
  return texts[lang] ?? texts[ownLang] ?? null;
}
