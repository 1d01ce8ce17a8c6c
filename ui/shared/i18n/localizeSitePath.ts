import type { Locale } from '../contract/enums';
import { sitePathPrefixes } from './localeFacts';

const startsWithLanguage = /^\/(en|es)(?:[/?#]|$)/;
const apiPath = /^\/api(?:\/|$)/;

// Adds the language prefix of the web site to a site path. Full URLs, protocol-relative addresses, paths
// that already carry a language and API paths pass unchanged.
export function localizeSitePath(locale: Locale, path: string): string {
  if (!path.startsWith('/') || path.startsWith('//') || startsWithLanguage.test(path) || apiPath.test(path)) {
    return path;
  }
  const prefix = sitePathPrefixes[locale];
  if (!prefix) return path;
  if (path === '/') return prefix;
  if (path.startsWith('/?') || path.startsWith('/#')) return prefix + path.slice(1);
  return prefix + path;
}
