#!/usr/bin/env node
// Local stand-in for the KELU Velka platform: API, web pages, update host. Loopback only.
//
//   node tools/dev-platform/server.mjs [--port N] [--tls DIR [--tls-hosts H1,H2]] [--update-key FILE]
//
// N = 0 picks a free port; the first line printed is "listening on http://127.0.0.1:PORT". --tls makes a
// test CA in DIR and tunnels https for the hosts (default: the platform's public hosts) through the same
// port (README: "The real host names over TLS"); --update-key signs updates with the key in FILE.
import path from 'node:path';
import { mkdirSync } from 'node:fs';
import { startPlatform } from './platform.mjs';
import { makeTestCertificates } from './test-ca.mjs';

const option = (name) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : undefined;
};
const port = option('--port') !== undefined ? Number(option('--port')) : Number(process.env.VELKA_DEV_PORT ?? 47611);
const tlsDir = option('--tls');
const updateKey = option('--update-key');
let tls = null;
if (tlsDir) {
  const hosts = (option('--tls-hosts') ?? 'kelu-velka.gg,updates.kelu-velka.gg').split(',');
  mkdirSync(tlsDir, { recursive: true });
  tls = { hosts, ...makeTestCertificates(path.resolve(tlsDir), hosts) };
}
const { platform } = await startPlatform({ port, tls, updateKeyFile: updateKey ? path.resolve(updateKey) : null });
console.log(`listening on ${platform.origin}`);
if (tls) console.log(`tls: https_proxy=${platform.origin} SSL_CERT_FILE=${tls.caFile} for ${tls.hosts.join(', ')}`);
