#!/usr/bin/env node
// Writes tests/native/url/data/url-table.json: the inputs of cases.mjs together with the answers of the
// reference, the `whatwg-url` package (pinned in package.json), which follows the current WHATWG URL
// standard. The native test runs our URL and form-urlencoded code over the table, so any divergence
// from the standard shows up as a failing row.
//
//   cd tools/url-table && npm ci && node generate.mjs   (rewrites the table; commit it with the inputs)
//
// Rows where we deliberately differ from the reference are listed in cases.mjs (DEVIATIONS,
// FORM_PARSE_DEVIATIONS) with the reason; they carry that reason in the table as "deviation", and our
// answer instead of the reference's. Rows where Node's own URL and URLSearchParams (which may predate
// the standard's latest changes) answer otherwise than the reference carry Node's answer as "node", so
// that the places where references differ stay listed.
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { URL as ReferenceURL, URLSearchParams as ReferenceSearchParams } from 'whatwg-url';

import {
  APPENDS, COMPONENT_ENCODE, DEVIATIONS, FORM_PARSE, FORM_PARSE_DEVIATIONS, FORM_SERIALIZE, URL_INPUTS,
} from './cases.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const output = join(here, '../../tests/native/url/data/url-table.json');
const referenceVersion = createRequire(import.meta.url)('whatwg-url/package.json').version;

const key = (input, base) => JSON.stringify([input, base ?? null]);
const deviations = new Map(DEVIATIONS.map(([input, base, reason, ours]) => [key(input, base), { reason, ours }]));

function urlAnswer(URLClass, input, base) {
  let url;
  try {
    url = base === undefined ? new URLClass(input) : new URLClass(input, base);
  } catch {
    return null;
  }
  const { href, protocol, username, password, host, hostname, port, pathname, search, hash, origin } = url;
  return { href, protocol, username, password, host, hostname, port, pathname, search, hash, origin };
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

function urlRow(input, base) {
  const row = base === undefined ? { input } : { input, base };
  const reference = urlAnswer(ReferenceURL, input, base);
  const node = urlAnswer(URL, input, base);
  const deviation = deviations.get(key(input, base));
  let ours = reference;
  if (deviation !== undefined) {
    // A deviation that the reference no longer shows is stale: fail loudly rather than keep a wrong row.
    if (reference === null) throw new Error(`listed as a deviation but the reference refuses it too: ${key(input, base)}`);
    ours = deviation.ours && { ...reference, ...deviation.ours };
    if (same(ours, reference)) throw new Error(`listed as a deviation but the reference agrees: ${key(input, base)}`);
    row.deviation = deviation.reason;
  }
  if (ours === null) {
    row.failure = true;
  } else {
    row.expected = ours;
  }
  if (!same(node, reference)) row.node = node;
  return row;
}

const urls = [];
const seen = new Set();
for (const entry of URL_INPUTS) {
  const [input, base] = Array.isArray(entry) ? entry : [entry, undefined];
  if (seen.has(key(input, base))) continue;
  seen.add(key(input, base));
  urls.push(urlRow(input, base));
}

function appendedHref(URLClass, input, pairs) {
  const url = new URLClass(input);
  for (const [name, value] of pairs) url.searchParams.append(name, value);
  return url.href;
}
const appends = APPENDS.map(({ input, pairs }) => {
  const row = { input, pairs, href: appendedHref(ReferenceURL, input, pairs) };
  const node = appendedHref(URL, input, pairs);
  if (node !== row.href) row.node = node;
  return row;
});

const formSerialize = FORM_SERIALIZE.map((pairs) => {
  const row = { pairs, output: new ReferenceSearchParams(pairs).toString() };
  const node = new URLSearchParams(pairs).toString();
  if (node !== row.output) row.node = node;
  return row;
});

// The constructor drops one leading "?" before it parses, so one is put in front of every input.
const formPairs = (SearchParams, input) => [...new SearchParams(`?${input}`)];
const formParse = [
  ...FORM_PARSE.map((input) => {
    const row = { input, pairs: formPairs(ReferenceSearchParams, input) };
    const node = formPairs(URLSearchParams, input);
    if (!same(node, row.pairs)) row.node = node;
    return row;
  }),
  ...FORM_PARSE_DEVIATIONS.map(([input, deviation, pairs]) => {
    if (same(formPairs(ReferenceSearchParams, input), pairs)) {
      throw new Error(`listed as a deviation but the reference agrees: ${JSON.stringify(input)}`);
    }
    return { input, deviation, pairs };
  }),
];

// encodeURIComponent is ECMAScript's, not the URL standard's; its set is the component percent-encode set.
const componentEncode = COMPONENT_ENCODE.map((input) => ({ input, output: encodeURIComponent(input) }));

// One row per line keeps the diffs of a regenerated table readable.
const section = (rows) => `[\n${rows.map((row) => `    ${JSON.stringify(row)}`).join(',\n')}\n  ]`;
writeFileSync(output, `{
  "generator": "tools/url-table/generate.mjs",
  "reference": ${JSON.stringify(`whatwg-url ${referenceVersion}`)},
  "node": ${JSON.stringify(process.version)},
  "urls": ${section(urls)},
  "appends": ${section(appends)},
  "formSerialize": ${section(formSerialize)},
  "formParse": ${section(formParse)},
  "componentEncode": ${section(componentEncode)}
}
`);
const noted = [urls, appends, formSerialize, formParse].flat().filter((row) => 'node' in row).length;
console.log(`${urls.length} URL rows (${urls.filter((row) => row.deviation).length} deviations), ` +
  `${appends.length} appends, ${formSerialize.length} serialise, ${formParse.length} parse and ` +
  `${componentEncode.length} component rows (${noted} where Node ${process.version} differs from ` +
  `whatwg-url ${referenceVersion}) -> ${output}`);
