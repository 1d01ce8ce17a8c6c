#!/usr/bin/env node
// Measures how long the catalog takes to show its first full list of 200 servers in Debian's Chromium:
// the production build served on loopback, the platform stand-in with its 200-server catalog, and a
// scripted native side in front of it (signed in, every ping answered at once). Prints each run and the
// median; asserts nothing.
//
//   node e2e/bench/catalog-first-render.mjs [build folder] [runs]
// Without a build folder, the interface is built into a temporary one first.
import { createReadStream } from 'node:fs';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const uiRoot = path.resolve(here, '../..');
const standInRoot = path.resolve(uiRoot, '../tools/dev-platform');
const SERVERS = 200;
const runs = Number(process.argv[3] ?? 7);

async function buildInterface() {
  const given = process.argv[2];
  if (given) return { dir: path.resolve(given), cleanup: async () => {} };
  const { build } = await import('vite');
  const dir = await mkdtemp(path.join(os.tmpdir(), 'velka-bench-build-'));
  await build({ root: uiRoot, configFile: path.join(uiRoot, 'vite.config.ts'), logLevel: 'warn', build: { outDir: dir } });
  return { dir, cleanup: () => rm(dir, { recursive: true, force: true }) };
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.png': 'image/png' };

async function serve(root) {
  const server = http.createServer(async (req, res) => {
    const { pathname } = new URL(req.url ?? '/', 'http://127.0.0.1');
    const file = path.join(root, pathname === '/' ? 'index.html' : pathname);
    const found = file.startsWith(root + path.sep) && (await stat(file).then((s) => s.isFile(), () => false));
    if (!found) return res.writeHead(404).end();
    res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((r) => server.close(r)) };
}

const load = async (relative) => import(pathToFileURL(path.join(standInRoot, relative)).href);

// The native side: session token, api_request forwarded to the stand-in, pings answered at once.
function nativeSide(apiOrigin, token) {
  return async (text) => {
    const { cmd, args } = JSON.parse(text);
    const ok = (value) => JSON.stringify({ ok: true, value });
    if (cmd === 'auth_status') return ok(true);
    if (cmd === 'app_info') return ok({ version: '0.1.3', os: 'linux', arch: 'x86_64', apiUrl: apiOrigin, webUrl: apiOrigin, configError: null, configDetail: null });
    if (cmd === 'ping_server') return ok(42);
    if (cmd !== 'api_request') return ok(null);
    const headers = { ...(args.headers ?? {}), authorization: `Bearer ${token}` };
    const body = args.body === null ? undefined : JSON.stringify(args.body);
    if (body) headers['content-type'] = 'application/json';
    const response = await fetch(apiOrigin + args.path, { method: args.method, headers, body });
    const reply = await response.text();
    return ok({ status: response.status, json: reply ? JSON.parse(reply) : null });
  };
}

// In the page, before the bundle: the channel (prototype frozen as in the launcher), the moment the
// server list reply reaches the page, and the moment the grid holds every card.
const pageScript = `(() => {
  Object.freeze(Object.prototype);
  const marks = { replyAt: null, fullAt: null };
  Object.defineProperty(window, '__benchMarks', { value: marks });
  const velka = {
    postMessage: (message) => window.__velkaNative(JSON.stringify(message)).then((text) => {
      if (message.cmd === 'api_request' && String(message.args.path).startsWith('/v1/servers?')) {
        marks.replyAt = performance.now();
      }
      return JSON.parse(text);
    }),
  };
  Object.defineProperty(window, 'webkit', { value: { messageHandlers: { velka } } });
  new MutationObserver((_, observer) => {
    const grid = document.querySelector('.server-grid');
    if (grid && grid.children.length >= ${SERVERS} && marks.fullAt === null) {
      marks.fullAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true });
})();`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { dir, cleanup } = await buildInterface();
const site = await serve(dir);
const { startPlatform } = await load('platform.mjs');
const { issueToken } = await load('routes/api/tokens.mjs');
const { IVANKA_ID } = await load('data/accounts.mjs');
const { server: standIn, platform } = await startPlatform({ port: 0 });
platform.scenario.catalogSize = SERVERS;
const profile = await mkdtemp(path.join(os.tmpdir(), 'velka-bench-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
  headless: true,
  locale: 'en-GB',
  viewport: { width: 1280, height: 860 },
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

try {
  const totals = [];
  const afterReply = [];
  console.log(`catalog first full render, ${SERVERS} servers, Chromium ${context.browser()?.version() ?? ''}`);
  for (let run = 1; run <= runs; run++) {
    const page = await context.newPage();
    await page.exposeFunction('__velkaNative', nativeSide(platform.origin, issueToken(platform, IVANKA_ID)));
    await page.addInitScript(pageScript);
    await page.goto(`${site.origin}/`);
    await page.waitForFunction(() => window.__benchMarks.fullAt !== null, null, { timeout: 60_000 });
    const marks = await page.evaluate(() => window.__benchMarks);
    const cards = await page.locator('.kv-server').count();
    totals.push(marks.fullAt);
    afterReply.push(marks.fullAt - marks.replyAt);
    console.log(
      `run ${run}: ${marks.fullAt.toFixed(1)} ms from navigation start, ` +
        `${(marks.fullAt - marks.replyAt).toFixed(1)} ms after the list reached the page (${cards} cards)`,
    );
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
  console.log(
    `median: ${median(totals).toFixed(1)} ms from navigation start, ${median(afterReply).toFixed(1)} ms after the list arrived`,
  );
} finally {
  await context.close();
  await rm(profile, { recursive: true, force: true });
  standIn.closeAllConnections();
  await new Promise((resolve) => standIn.close(resolve));
  await site.close();
  await cleanup();
}
