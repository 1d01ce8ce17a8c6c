import type { Locale } from '../../shared/contract/enums';
import { fillPlaceholders, type TextParams } from '../../shared/i18n/fillPlaceholders';
import { formatDate, formatMoney, formatNumber, formatRelative } from '../../shared/i18n/format';
import { intlTags } from '../../shared/i18n/localeFacts';
import { makeTranslator, type SiteTranslator } from '../../shared/i18n/makeTranslator';
import { launcherTexts, nativeErrorTexts, type LauncherPluralKey, type LauncherTextKey } from '../texts';
import { NOT_LAUNCHABLE_DEFAULT } from '../texts/nativeDefaults';
import { currentLocale } from './localeStore';

// Everything a screen needs to speak one language.
export interface LocaleHelpers {
  locale: Locale;
  t: (key: LauncherTextKey, params?: TextParams) => string;
  tn: (key: LauncherPluralKey, count: number, params?: TextParams) => string;
  ui: SiteTranslator;
  date: (iso: string | null | undefined, withTime?: boolean) => string;
  relative: (iso: string | null | undefined) => string;
  money: (cents: number, currency?: string) => string;
  native: (code: string | undefined, message: string) => string;
}

export function localeHelpers(locale: Locale): LocaleHelpers {
  const table = launcherTexts[locale];
  const errors = nativeErrorTexts[locale];
  const plural = new Intl.PluralRules(intlTags[locale]);
  return {
    locale,
    t: (key, params) => fillPlaceholders(table[key], params),
    tn: (key, count, params) => {
      const forms = table[key];
      const text = forms[plural.select(count)] ?? forms.many ?? forms.other ?? '';
      return fillPlaceholders(text, { ...params, n: formatNumber(count, locale) });
    },
    ui: makeTranslator(locale),
    date: (iso, withTime = false) => formatDate(iso, locale, withTime),
    relative: (iso) => formatRelative(iso, locale),
    money: (cents, currency = 'EUR') => formatMoney(cents, locale, currency),
    // Native messages are Ukrainian; other languages replace those of codes they know.
    native: (code, message) => {
      if (!errors || !code) return message;
      if (code === 'not_launchable') {
        return message === NOT_LAUNCHABLE_DEFAULT ? errors.notLaunchable : message;
      }
      return Object.hasOwn(errors, code) ? errors[code] : message;
    },
  };
}

const bundles = new Map<Locale, LocaleHelpers>();

export function getLocaleHelpers(locale: Locale = currentLocale()): LocaleHelpers {
  let bundle = bundles.get(locale);
  if (!bundle) {
    bundle = localeHelpers(locale);
    bundles.set(locale, bundle);
  }
  return bundle;
}
