#!/usr/bin/env node
// Writes tests/native/url/data/url-table.json: the inputs of cases.mjs together with the answers of
// Node's URL and URLSearchParams, which follow the WHATWG URL standard. The native test runs our URL and
// form-urlencoded code over the table, so any divergence from the standard shows up as a failing row.
//
//   node tools/url-table/generate.mjs     (rewrites the table; commit it together with the inputs)
//
// Rows where we deliberately differ from Node are listed in cases.mjs (DEVIATIONS, FORM_PARSE_DEVIATIONS)
// with the reason; they carry that reason in the table as "deviation", and our answer instead of Node's.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  APPENDS, COMPONENT_ENCODE, DEVIATIONS, FORM_PARSE, FORM_PARSE_DEVIATIONS, FORM_SERIALIZE, URL_INPUTS,
} from './cases.mjs';

const output = join(dirname(fileURLToPath(import.meta.url)), '../../tests/native/url/data/url-table.json');

const key = (input, base) => JSON.stringify([input, base ?? null]);
const deviations = new Map(DEVIATIONS.map(([input, base, reason, ours]) => [key(input, base), { reason, ours }]));

function nodeAnswer(input, base) {
  let url;
  try {
    url = base === undefined ? new URL(input) : new URL(input, base);
  } catch {
    return null;
  }
  const { href, protocol, username, password, host, hostname, port, pathname, search, hash, origin } = url;
  return { href, protocol, username, password, host, hostname, port, pathname, search, hash, origin };
}

function urlRow(input, base) {
  const row = base === undefined ? { input } : { input, base };
  const node = nodeAnswer(input, base);
  const deviation = deviations.get(key(input, base));
  if (deviation !== undefined) {
    // A deviation that Node no longer shows is stale: fail loudly rather than keep a wrong row.
    if (node === null) throw new Error(`listed as a deviation but Node refuses it too: ${key(input, base)}`);
    row.deviation = deviation.reason;
  }
  const ours = deviation === undefined ? node : deviation.ours && { ...node, ...deviation.ours };
  if (ours === null) {
    row.failure = true;
  } else {
    row.expected = ours;
  }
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

const appends = APPENDS.map(({ input, pairs }) => {
  const url = new URL(input);
  for (const [name, value] of pairs) url.searchParams.append(name, value);
  return { input, pairs, href: url.href };
});
const formSerialize = FORM_SERIALIZE.map((pairs) => ({ pairs, output: new URLSearchParams(pairs).toString() }));
// The constructor drops one leading "?" before it parses, so one is put in front of every input.
const nodeFormPairs = (input) => [...new URLSearchParams(`?${input}`)];
const formParse = [
  ...FORM_PARSE.map((input) => ({ input, pairs: nodeFormPairs(input) })),
  ...FORM_PARSE_DEVIATIONS.map(([input, deviation, pairs]) => {
    if (JSON.stringify(nodeFormPairs(input)) === JSON.stringify(pairs)) {
      throw new Error(`listed as a deviation but Node agrees: ${JSON.stringify(input)}`);
    }
    return { input, deviation, pairs };
  }),
];

const componentEncode = COMPONENT_ENCODE.map((input) => ({ input, output: encodeURIComponent(input) }));

// One row per line keeps the diffs of a regenerated table readable.
const section = (rows) => `[\n${rows.map((row) => `    ${JSON.stringify(row)}`).join(',\n')}\n  ]`;
writeFileSync(output, `{
  "generator": "tools/url-table/generate.mjs",
  "node": ${JSON.stringify(process.version)},
  "urls": ${section(urls)},
  "appends": ${section(appends)},
  "formSerialize": ${section(formSerialize)},
  "formParse": ${section(formParse)},
  "componentEncode": ${section(componentEncode)}
}
`);
console.log(`${urls.length} URL rows (${urls.filter((row) => row.deviation).length} deviations), ` +
  `${appends.length} appends, ${formSerialize.length} serialise, ${formParse.length} parse and ` +
  `${componentEncode.length} component rows -> ${output}`);
