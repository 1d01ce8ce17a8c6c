// The stand-in's core: the router, the request log and the scenario switches that tests use. Every
// module in routes/ registers its own routes with `platform.route(method, pattern, handler)`.
import http from 'node:http';
import https from 'node:https';
import { readFileSync } from 'node:fs';
import { readdir } from 'node:fs/promises';
import { fileURLToPath, pathToFileURL } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));

export function createPlatform({ updateKeyFile = null } = {}) {
  const routes = [];
  const log = [];
  const platform = {
    // Scenario switches: tests flip them through POST /__scenario; routes read them.
    scenario: { failAll: null, delayMs: 0 },
    state: {},
    log,
    origin: '',
    // The host names answered over TLS (see startPlatform's `tls`); none without it.
    tlsHosts: [],
    // The update host's signing key file (routes/update-host.mjs); null: a new key for every start.
    updateKeyFile,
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
        // Reached over TLS through the tunnel (the host is in headers.host).
        secure: Boolean(req.socket.encrypted),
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

// The origin a request was addressed to: "https://<host>" for one that came through the TLS tunnel, else
// the stand-in's own plain origin. Links the stand-in hands out (update packages) stay on that origin.
export function requestOrigin(platform, req) {
  const host = String(req.headers.host ?? '').toLowerCase();
  if (req.socket.encrypted && platform.tlsHosts.includes(host)) return `https://${host}`;
  return platform.origin;
}

// Starts the stand-in on `host`:`port` (0: a free port). With `tls` ({hosts, certFile, keyFile}: see
// test-ca.mjs) the same port is also an HTTP proxy that tunnels CONNECT <one of hosts>:443 into a TLS
// server of its own with the same routes, so a client run with https_proxy=<origin> and the test CA
// reaches "https://<host>/..." on loopback without any name being resolved. Every other CONNECT is
// refused: the stand-in never connects anywhere. `updateKeyFile`: see update-key.mjs.
// Answers {server, platform, stop}; stop() also ends open tunnels, which server.close() would wait for.
export async function startPlatform({ port = 0, host = '127.0.0.1', tls = null, updateKeyFile = null } = {}) {
  const { platform, handle } = createPlatform({ updateKeyFile });
  for (const file of (await readdir(path.join(here, 'routes'))).filter((f) => f.endsWith('.mjs')).sort()) {
    const module = await import(pathToFileURL(path.join(here, 'routes', file)).href);
    await module.default(platform);
  }
  const listener = (req, res) => {
    handle(req, res).catch((error) => {
      if (!res.headersSent) sendJson(res, 500, { error: { code: 'internal', message: String(error) } });
      else res.destroy();
    });
  };
  const server = http.createServer(listener);
  const tunnels = new Set();
  if (tls) {
    platform.tlsHosts = tls.hosts.map((h) => h.toLowerCase());
    const secure = https.createServer({ cert: readFileSync(tls.certFile), key: readFileSync(tls.keyFile) }, listener);
    server.on('connect', (req, socket, head) => {
      const target = /^([^:/\s]+):(\d+)$/.exec(req.url ?? '');
      if (!target || !platform.tlsHosts.includes(target[1].toLowerCase()) || target[2] !== '443') {
        socket.end('HTTP/1.1 403 Forbidden\r\ncontent-length: 0\r\nconnection: close\r\n\r\n');
        return;
      }
      tunnels.add(socket);
      socket.on('close', () => tunnels.delete(socket));
      socket.on('error', () => socket.destroy());
      socket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      if (head.length) socket.unshift(head);
      secure.emit('connection', socket);
    });
  }
  await new Promise((resolve) => server.listen(port, host, resolve));
  platform.origin = `http://${host}:${server.address().port}`;
  const stop = () =>
    new Promise((resolve) => {
      for (const socket of tunnels) socket.destroy();
      server.close(() => resolve());
      server.closeAllConnections();
    });
  return { server, platform, stop };
}
