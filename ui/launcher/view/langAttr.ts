import { currentLocale } from '../locale/localeStore';

// The lang attribute for an element whose text is in another language than the interface's.
export function langAttr(lang: string | null | undefined): string | undefined {
  return lang && lang !== currentLocale() ? lang : undefined;
}
