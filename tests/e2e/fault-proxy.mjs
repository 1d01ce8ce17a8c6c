// A fault-injecting HTTP proxy for the window tests: it sits on the port a dev build was compiled for and
// passes every request on to the platform stand-in behind it, except where a test has armed a fault for
// that route. It counts every request that reaches it, so a test can tell how often the launcher sent
// one, next to the stand-in's own log of what reached the platform.
//
//   const proxy = await startFaultProxy({ port, target: 'http://127.0.0.1:<stand-in port>' });
//   proxy.arm({ method: 'POST', path: '/v1/checkout', fault: { reset: 'after' }, times: 1 });
//
// Faults (one per rule):
//   { body: (reply) => value }   the stand-in answers; the launcher gets 200 with JSON of value instead
//                                (reply: the stand-in's parsed JSON body, or null)
//   { reset: 'before' }          the request is read, then the connection is reset; nothing is passed on
//   { reset: 'after' }           the stand-in does the work and answers; the connection is reset before
//                                any byte of its reply reaches the launcher
//   { reset: 'headers' }         the stand-in does the work and answers; the launcher gets its status line,
//                                its headers and half its body, then the connection is reset
//   { status, retryAfter? }      answered here with that status and an error body, Retry-After in seconds
//   { status, forward: true }    the same answer, but only after the stand-in did the work
//   { oversized: true }          the stand-in's reply, padded with trailing blanks to one byte over 1 MiB
// A rule matches a method and a path (a string, or a RegExp tested against the path without the query)
// and hits the next `times` matching requests (every one when left out). Loopback only.
import http from 'node:http';

const ONE_MIB = 1024 * 1024;

// The error codes of the replies the proxy answers itself, as the platform's error body carries them.
const ERROR_CODES = { 429: 'rate_limited', 500: 'internal', 502: 'bad_gateway', 503: 'unavailable' };

function readAll(stream) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    stream.on('data', (chunk) => chunks.push(chunk));
    stream.on('end', () => resolve(Buffer.concat(chunks)));
    stream.on('error', reject);
  });
}

function parseJson(buffer) {
  try {
    return JSON.parse(buffer.toString('utf8'));
  } catch {
    return null;
  }
}

function matches(rule, method, path) {
  if (rule.method !== method) return false;
  return typeof rule.path === 'string' ? rule.path === path : rule.path.test(path);
}

// Hop-by-hop headers belong to one connection; the body is re-framed with its own length.
const DROPPED_HEADERS = new Set(['connection', 'keep-alive', 'transfer-encoding', 'content-length']);

const kept = (headers) => Object.fromEntries(Object.entries(headers).filter(([name]) => !DROPPED_HEADERS.has(name.toLowerCase())));

function answer(res, status, headers, body) {
  res.writeHead(status, { ...kept(headers), 'content-length': body.length });
  res.end(body);
}

// The reply's head and the first half of its body (its length as declared), then a reset once they were
// handed to the connection.
function cutAfterHeaders(req, res, reply) {
  res.writeHead(reply.status, { ...kept(reply.headers), 'content-length': reply.body.length });
  res.write(reply.body.subarray(0, reply.body.length >> 1), () => req.socket.resetAndDestroy());
}

export async function startFaultProxy({ port, target, host = '127.0.0.1' }) {
  const targetUrl = new URL(target);
  if (!['127.0.0.1', 'localhost', '[::1]'].includes(targetUrl.hostname)) throw new Error(`not a loopback target: ${target}`);
  let rules = [];
  // Every request that reached the proxy: {method, path, at (epoch ms), rule (the armed rule it met, or null)}.
  const arrivals = [];
  const upstream = new http.Agent({ keepAlive: true });

  const forward = (req, body) =>
    new Promise((resolve, reject) => {
      const outgoing = http.request(
        { host: targetUrl.hostname, port: targetUrl.port, method: req.method, path: req.url, headers: req.headers, agent: upstream },
        async (reply) => {
          try {
            resolve({ status: reply.statusCode, headers: reply.headers, body: await readAll(reply) });
          } catch (error) {
            reject(error);
          }
        },
      );
      outgoing.on('error', reject);
      outgoing.end(body);
    });

  async function handle(req, res) {
    const path = new URL(req.url, 'http://proxy').pathname;
    const body = await readAll(req);
    const rule = rules.find((r) => r.left > 0 && matches(r, req.method, path)) ?? null;
    if (rule) rule.left--;
    const fault = rule?.fault ?? null;
    // a small body is kept, so that a runner can tell what a write asked for
    arrivals.push({ method: req.method, path, at: Date.now(), rule, body: body.length <= 4096 ? body.toString() : null });

    if (fault?.reset === 'before') return req.socket.resetAndDestroy();
    const reply = fault?.status && !fault.forward ? null : await forward(req, body);
    if (fault?.status) {
      const headers = { 'content-type': 'application/json' };
      if (fault.retryAfter !== undefined) headers['retry-after'] = String(fault.retryAfter);
      const error = { error: { code: ERROR_CODES[fault.status] ?? 'scenario', message: 'Fault injected by the test proxy' } };
      return answer(res, fault.status, headers, Buffer.from(JSON.stringify(error)));
    }
    if (fault?.reset === 'after') return req.socket.resetAndDestroy();
    if (fault?.reset === 'headers') return cutAfterHeaders(req, res, reply);
    if (fault?.body) {
      const replaced = Buffer.from(JSON.stringify(fault.body(parseJson(reply.body))));
      return answer(res, 200, { ...reply.headers, 'content-type': 'application/json' }, replaced);
    }
    if (fault?.oversized) {
      const padded = Buffer.alloc(ONE_MIB + 1, ' ');
      reply.body.copy(padded, 0, 0, Math.min(reply.body.length, ONE_MIB));
      return answer(res, reply.status, reply.headers, padded);
    }
    answer(res, reply.status, reply.headers, reply.body);
  }

  const server = http.createServer((req, res) => {
    handle(req, res).catch(() => req.socket.destroy());
  });
  // The launcher's HTTP client keeps its connections open between requests; so does the proxy, for as long
  // as a test runs, so that a fault meets a reused connection as it would on the real platform.
  server.keepAliveTimeout = 120_000;
  server.headersTimeout = 125_000;
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });

  return {
    origin: `http://${host}:${server.address().port}`,
    // Arms a fault; answers the rule, whose `left` tells how many more requests it will hit.
    arm({ method, path, fault, times = Infinity }) {
      const rule = { method, path, fault, left: times };
      rules.push(rule);
      return rule;
    },
    disarm(rule) {
      rules = rules.filter((r) => r !== rule);
    },
    clear() {
      rules = [];
    },
    // The requests that reached the proxy, optionally only those of one method and path (string or RegExp).
    arrivals(method, path) {
      return arrivals.filter((a) => method === undefined || matches({ method, path }, a.method, a.path));
    },
    stop() {
      return new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
        upstream.destroy();
      });
    },
  };
}
