// The launcher's own texts, read from the interface's text tables, so that the window tests look for
// exactly what the interface shows.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { here } from './window-harness.mjs';

const texts = path.join(here, '../../ui/launcher/texts');
const entries = (source) =>
  Object.fromEntries(
    [...source.matchAll(/^ {2}"([^"]+)": ("(?:[^"\\]|\\.)*"),$/gm)].map(([, key, value]) => [key, JSON.parse(value)]),
  );

// The plain texts by language (plural entries left out).
export function launcherTexts() {
  const tables = {};
  for (const locale of ['uk', 'en', 'es']) tables[locale] = entries(readFileSync(path.join(texts, `${locale}.ts`), 'utf8'));
  return tables;
}

// The English texts the interface shows for the native error codes.
export function englishNativeErrorTexts() {
  const source = readFileSync(path.join(texts, 'nativeErrors.ts'), 'utf8');
  const start = source.indexOf('export const enNativeErrors');
  return entries(source.slice(start, source.indexOf('};', start)));
}
