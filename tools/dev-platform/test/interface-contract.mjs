// The interface's own record schemas (ui/shared/contract, TypeScript with Zod), for checking the
// stand-in's replies against exactly what the interface accepts. Node cannot import TypeScript, so the
// contract is bundled once with the interface's Vite into a plain module, kept in the temporary folder
// under a hash of its sources: the test files that run in parallel share one build, and a change to
// the contract builds it anew.
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, readdirSync, renameSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const UI = resolve(import.meta.dirname, '../../../ui');
const CONTRACT = join(UI, 'shared/contract');

function contractSourceHash() {
  const hash = createHash('sha256');
  const sources = readdirSync(CONTRACT).filter((name) => name.endsWith('.ts') && !name.endsWith('.test.ts'));
  for (const name of sources.sort()) hash.update(name).update(readFileSync(join(CONTRACT, name)));
  hash.update(readFileSync(join(UI, 'package-lock.json')));
  return hash.digest('hex').slice(0, 16);
}

async function buildContract(target) {
  const { build } = await import(pathToFileURL(createRequire(join(UI, 'package.json')).resolve('vite')).href);
  const outDir = mkdtempSync(join(tmpdir(), 'velka-contract-build-'));
  try {
    await build({
      configFile: false,
      root: UI,
      publicDir: false,
      logLevel: 'silent',
      build: {
        lib: { entry: join(CONTRACT, 'index.ts'), formats: ['es'], fileName: 'contract' },
        outDir,
        emptyOutDir: false,
        minify: false,
        target: 'node20',
      },
    });
    const built = readdirSync(outDir).find((name) => name.endsWith('.js') || name.endsWith('.mjs'));
    if (!built) throw new Error('the contract build wrote no module');
    // A rename is atomic: a parallel test file sees either no module or a whole one.
    renameSync(join(outDir, built), target);
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
}

async function loadContract() {
  const target = join(tmpdir(), `velka-interface-contract-${contractSourceHash()}.mjs`);
  if (!existsSync(target)) await buildContract(target);
  return import(pathToFileURL(target).href);
}

/** The contract's exports: every record schema (`ServerListItem`, `Order`, …) and enumeration. */
export const contract = await loadContract();

const pathText = (path) => '$' + path.map((key) => (typeof key === 'number' ? `[${key}]` : `.${String(key)}`)).join('');

// The interface reads a record and drops keys it does not know; a key the stand-in sends that the
// schema does not name is a drift all the same (a misspelt optional field would pass unseen).
function unknownKeys(sent, read, path) {
  if (Array.isArray(sent)) return sent.flatMap((item, i) => unknownKeys(item, read[i], [...path, i]));
  if (sent === null || typeof sent !== 'object') return [];
  return Object.keys(sent).flatMap((key) =>
    key in read ? unknownKeys(sent[key], read[key], [...path, key]) : [`${pathText([...path, key])}: not in the record`],
  );
}

/** Problems of `value` as the interface's `schema` reads it, each as "path: what"; [] when it reads cleanly. */
export function recordProblems(value, schema) {
  const read = schema.safeParse(value);
  if (!read.success) return read.error.issues.map((issue) => `${pathText(issue.path)}: ${issue.message}`);
  return unknownKeys(value, read.data, []);
}

/**
 * The schema of a list of `schema`'s records, read item by item as the interface's list schemas do. The
 * bundled contract carries its own copy of Zod, so the list is not made with another copy's `z.array`.
 */
export const listOf = (schema) => ({
  safeParse(value) {
    if (!Array.isArray(value)) return { success: false, error: { issues: [{ path: [], message: 'not a list' }] } };
    const reads = value.map((item) => schema.safeParse(item));
    const issues = reads.flatMap((read, i) =>
      read.success ? [] : read.error.issues.map((issue) => ({ ...issue, path: [i, ...issue.path] })),
    );
    return issues.length > 0 ? { success: false, error: { issues } } : { success: true, data: reads.map((read) => read.data) };
  },
});
