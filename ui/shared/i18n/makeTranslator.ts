import type { Locale } from '../contract/enums';
import { siteEn, siteEs, siteUk, type SiteTable } from './siteTexts';

export type SiteTranslator = (key: string, params?: Readonly<Record<string, unknown>>) => string;

const siteTables: Readonly<Record<string, SiteTable>> = { uk: siteUk, en: siteEn, es: siteEs };

function lookup(table: SiteTable, key: string): string | undefined {
  return Object.hasOwn(table, key) ? table[key as keyof SiteTable] : undefined;
}

// The shared package's translator: the locale's text, else the Ukrainian one, else the key itself; then
// each parameter in turn replaces every "{name}" of its name.
export function makeTranslator(locale: Locale = 'uk'): SiteTranslator {
  const table = Object.hasOwn(siteTables, locale) ? siteTables[locale] : siteUk;
  return (key, params) => {
    let text = lookup(table, key) ?? lookup(siteUk, key) ?? key;
    if (params) {
      for (const [name, value] of Object.entries(params)) text = text.split(`{${name}}`).join(String(value));
    }
    return text;
  };
}
