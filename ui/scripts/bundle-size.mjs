#!/usr/bin/env node
// Prints the compressed sizes of a production build of the interface (default: ui/dist) against their
// budgets: the script bundle at most 113 KB and the style sheet at most 16 KB, brotli-compressed as the
// launcher embeds them (gzip shown for comparison).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.resolve(process.argv[2] ?? path.join(here, '..', 'dist'));
const assets = path.join(dist, 'assets');
const KB = 1000;
const budgets = { '.js': 113 * KB, '.css': 16 * KB };

const brotli = (bytes) =>
  zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }).length;
const gzip = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;

const rows = [];
let total = 0;
for (const name of readdirSync(assets).sort()) {
  const file = path.join(assets, name);
  total += statSync(file).size;
  const ext = path.extname(name);
  if (!(ext in budgets)) continue;
  const bytes = readFileSync(file);
  const br = brotli(bytes);
  rows.push({ name, raw: bytes.length, gzip: gzip(bytes), brotli: br, budget: budgets[ext] });
}

const pad = (v, n) => String(v).padStart(n);
console.log(`bundle figures for ${dist}`);
console.log(`${'file'.padEnd(34)} ${pad('raw', 9)} ${pad('gzip', 9)} ${pad('brotli', 9)} ${pad('budget', 9)}`);
for (const r of rows) {
  const verdict = r.brotli <= r.budget ? 'ok' : 'OVER BUDGET';
  console.log(`${r.name.padEnd(34)} ${pad(r.raw, 9)} ${pad(r.gzip, 9)} ${pad(r.brotli, 9)} ${pad(r.budget, 9)}  ${verdict}`);
}
console.log(`all files under assets/: ${total} bytes, index.html: ${statSync(path.join(dist, 'index.html')).size} bytes`);
