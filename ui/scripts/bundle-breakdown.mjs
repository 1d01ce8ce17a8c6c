#!/usr/bin/env node
// Shows where the script bundle's bytes come from: builds the interface into a scratch folder and prints, for
// each package and each folder of the interface's own code, its size as rendered into the bundle and
// its size minified and brotli-compressed on its own, then the largest modules. Each part is compressed
// alone, so the parts add up to a little more than the whole bundle (`scripts/bundle-size.mjs`).
//   node scripts/bundle-breakdown.mjs [number of modules to list, default 30]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { build, minifySync } from 'vite';

const ui = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const moduleCount = Number(process.argv[2] ?? 30);

const brotli = (text) =>
  zlib.brotliCompressSync(Buffer.from(text), { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
// Module code reaches `generateBundle` before the bundle is minified.
const minified = (code) => minifySync('part.js', code, { compress: true, mangle: true }).code;
const packed = (code) => brotli(minified(code));

// Packages by name; the interface's own code by its first two folders, with the text tables apart.
function partOf(id) {
  const pkg = id.match(/node_modules\/((?:@[^/]+\/)?[^/]+)\//);
  if (pkg) return pkg[1];
  const own = path.relative(ui, id);
  if (own.startsWith('..') || path.isAbsolute(own) || own.startsWith('\0')) return 'build runtime';
  if (/(^|\/)texts\/|Texts?\w*\.ts$/.test(own)) return 'texts';
  return own.split('/').slice(0, 2).join('/');
}

const modules = [];
const out = mkdtempSync(path.join(tmpdir(), 'velka-ui-breakdown-'));
try {
  await build({
    root: ui,
    logLevel: 'warn',
    build: { outDir: out },
    plugins: [
      {
        name: 'bundle-breakdown',
        generateBundle(_options, bundle) {
          for (const chunk of Object.values(bundle)) {
            if (chunk.type !== 'chunk') continue;
            for (const [id, info] of Object.entries(chunk.modules)) {
              if (info.code) modules.push({ id, part: partOf(id), rendered: info.renderedLength, code: info.code });
            }
          }
        },
      },
    ],
  });
} finally {
  rmSync(out, { recursive: true, force: true });
}

const parts = new Map();
for (const m of modules) {
  const part = parts.get(m.part) ?? { rendered: 0, code: [] };
  part.rendered += m.rendered;
  part.code.push(m.code);
  parts.set(m.part, part);
}

const pad = (value, width) => String(value).padStart(width);
const line = (name, rendered, br) => console.log(`${name.padEnd(60)} ${pad(rendered, 9)} ${pad(br, 8)}`);
const ownTotal = { rendered: 0, code: [] };
console.log(`${'part'.padEnd(60)} ${pad('rendered', 9)} ${pad('brotli', 8)}`);
for (const [name, part] of [...parts].sort((a, b) => b[1].rendered - a[1].rendered)) {
  line(name, part.rendered, packed(part.code.join('\n')));
  if (!name.includes('/') || name.startsWith('@') || name === 'texts') continue;
  ownTotal.rendered += part.rendered;
  ownTotal.code.push(...part.code);
}
line('(own code without the texts, together)', ownTotal.rendered, packed(ownTotal.code.join('\n')));

console.log(`\n${'module'.padEnd(60)} ${pad('rendered', 9)} ${pad('brotli', 8)}`);
for (const m of modules.sort((a, b) => b.rendered - a.rendered).slice(0, moduleCount)) {
  line(path.relative(ui, m.id).replace(/^(\.\.\/)+/, ''), m.rendered, packed(m.code));
}
