// The stand-in's core: the router, the request log and the scenario switches that tests use. Every
// module in routes/ registers its own routes with `platform.route(method, pattern, handler)`.
import http from 'node:http';
import { readdir } from 'node:fs/promises';
import { fileURLToPath, pathToFileURL } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));

export function createPlatform() {
  const routes = [];
  const log = [];
  const platform = {
    // Scenario switches: tests flip them through POST /__scenario; routes read them.
    scenario: { failAll: null, delayMs: 0 },
    state: {},
    log,
    origin: '',
    route(method, pattern, handler) {
      const names = [];
      const regex = new RegExp(
        '^' + pattern.replace(/:([A-Za-z]+)/g, (_, name) => (names.push(name), '([^/]+)')) + '$',
      );
      routes.push({ method, regex, names, handler });
    },
  };

  platform.route('GET', '/__log', (req, res) => sendJson(res, 200, log));
  platform.route('POST', '/__log/clear', (req, res) => {
    log.length = 0;
    sendJson(res, 200, { ok: true });
  });
  // The request body has been read by `handle` already; reading the stream again would wait forever.
  platform.route('POST', '/__scenario', (req, res, { body }) => {
    Object.assign(platform.scenario, JSON.parse(body.toString('utf8') || '{}'));
    sendJson(res, 200, platform.scenario);
  });

  async function handle(req, res) {
    const url = new URL(req.url, 'http://127.0.0.1');
    const body = await readBody(req);
    const internal = url.pathname.startsWith('/__');
    if (!internal) {
      log.push({
        method: req.method,
        path: url.pathname,
        query: url.search,
        headers: req.headers,
        body: body.toString('utf8'),
        at: Date.now(),
      });
      const { failAll, delayMs } = platform.scenario;
      if (delayMs) await new Promise((r) => setTimeout(r, delayMs));
      if (failAll) return sendJson(res, failAll, { error: { code: 'scenario', message: 'Scenario failure' } });
    }
    for (const r of routes) {
      if (r.method !== req.method) continue;
      const m = r.regex.exec(url.pathname);
      if (!m) continue;
      const params = Object.fromEntries(r.names.map((n, i) => [n, decodeURIComponent(m[i + 1])]));
      return r.handler(req, res, { url, params, body, platform });
    }
    sendJson(res, 404, { error: { code: 'not_found', message: 'Not found' } });
  }

  return { platform, handle };
}

export function sendJson(res, status, value, headers = {}) {
  const text = JSON.stringify(value);
  res.writeHead(status, { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text), ...headers });
  res.end(text);
}

// The router reads every body before routing; a handler that reads it again gets the same bytes
// instead of waiting for a stream that has already ended.
const bodies = new WeakMap();

export function readBody(req) {
  if (!bodies.has(req)) {
    bodies.set(
      req,
      new Promise((resolve, reject) => {
        const chunks = [];
        req.on('data', (c) => chunks.push(c));
        req.on('end', () => resolve(Buffer.concat(chunks)));
        req.on('error', reject);
      }),
    );
  }
  return bodies.get(req);
}

export async function startPlatform({ port = 0, host = '127.0.0.1' } = {}) {
  const { platform, handle } = createPlatform();
  for (const file of (await readdir(path.join(here, 'routes'))).filter((f) => f.endsWith('.mjs')).sort()) {
    const module = await import(pathToFileURL(path.join(here, 'routes', file)).href);
    await module.default(platform);
  }
  const server = http.createServer((req, res) => {
    handle(req, res).catch((error) => {
      if (!res.headersSent) sendJson(res, 500, { error: { code: 'internal', message: String(error) } });
      else res.destroy();
    });
  });
  await new Promise((resolve) => server.listen(port, host, resolve));
  platform.origin = `http://${host}:${server.address().port}`;
  return { server, platform };
}
