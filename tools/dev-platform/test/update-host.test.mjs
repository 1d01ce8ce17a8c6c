// The update host: a signed manifest and package that a launcher verifies with the stand-in's public key,
// a signing key kept in a file across starts, and the TLS tunnel through which a client reaches
// "https://updates.<public host>" on loopback with the test CA (the launcher's libcurl does the same).
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, createPublicKey, verify } from 'node:crypto';
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startPlatform } from '../platform.mjs';
import { makeTestCertificates } from '../test-ca.mjs';

const UPDATE_HOST = 'updates.kelu-velka.gg';
const API_HOST = 'kelu-velka.gg';
const folder = mkdtempSync(path.join(tmpdir(), 'velka-update-host-'));
const keyFile = path.join(folder, 'update-key.json');
let standIn;
let certificates;

before(async () => {
  certificates = makeTestCertificates(folder, [API_HOST, UPDATE_HOST]);
  standIn = await startPlatform({
    port: 0,
    tls: { hosts: [API_HOST, UPDATE_HOST], certFile: certificates.certFile, keyFile: certificates.keyFile },
    updateKeyFile: keyFile,
  });
});
after(async () => {
  await standIn.stop();
  rmSync(folder, { recursive: true, force: true });
});

// curl through the stand-in as the proxy, trusting only the test CA: {code, status, body (Buffer)}.
function curl(url) {
  const args = ['--silent', '--show-error', '--max-time', '20', '--proxy', standIn.platform.origin,
    '--cacert', certificates.caFile, '--output', '-', '--write-out', '\n%{http_code}', url];
  return new Promise((resolve) => {
    execFile('curl', args, { encoding: 'buffer', env: { PATH: process.env.PATH } }, (error, stdout, stderr) => {
      const text = stdout.toString('latin1');
      const cut = text.lastIndexOf('\n');
      resolve({
        code: error ? error.code : 0,
        status: Number(text.slice(cut + 1)),
        body: stdout.subarray(0, Math.max(cut, 0)),
        stderr: stderr.toString(),
      });
    });
  });
}

// The minisign public key (as a build carries it) -> {keyId, publicKey}.
function readPublicKey(text) {
  const line = Buffer.from(text, 'base64').toString('utf8').split('\n')[1];
  const bytes = Buffer.from(line, 'base64');
  assert.equal(bytes.length, 42);
  assert.equal(bytes.subarray(0, 2).toString(), 'Ed');
  const jwk = { kty: 'OKP', crv: 'Ed25519', x: bytes.subarray(10).toString('base64url') };
  return { keyId: bytes.subarray(2, 10), publicKey: createPublicKey({ key: jwk, format: 'jwk' }) };
}

// Checks a prehashed minisign signature (base64 of the file) as the launcher does; answers the trusted comment.
function verifySignature(signatureText, bytes, key) {
  const lines = Buffer.from(signatureText, 'base64').toString('utf8').split('\n');
  const signatureLine = Buffer.from(lines[1], 'base64');
  assert.equal(signatureLine.subarray(0, 2).toString(), 'ED');
  assert.deepEqual(signatureLine.subarray(2, 10), key.keyId);
  const signature = signatureLine.subarray(10);
  const digest = createHash('blake2b512').update(bytes).digest();
  assert.ok(verify(null, digest, key.publicKey, signature), 'package signature');
  const comment = lines[2].slice('trusted comment: '.length);
  assert.ok(verify(null, Buffer.concat([signature, Buffer.from(comment)]), key.publicKey,
    Buffer.from(lines[3], 'base64')), 'global signature');
  return comment;
}

test('through the tunnel the manifest names packages on the update host, signed with the key file', async () => {
  const manifestReply = await curl(`https://${UPDATE_HOST}/velka-launcher/latest.json`);
  assert.equal(manifestReply.code, 0, manifestReply.stderr);
  assert.equal(manifestReply.status, 200);
  const manifest = JSON.parse(manifestReply.body.toString('utf8'));
  assert.equal(manifest.version, '0.1.4');
  const entry = manifest.platforms['windows-x86_64'];
  assert.equal(entry.url, `https://${UPDATE_HOST}/velka-launcher/artifacts/KELU-Velka_0.1.4_x64-setup.exe`);

  const pubkey = (await (await fetch(`${standIn.platform.origin}/__update/public-key`)).json()).pubkey;
  const packageReply = await curl(entry.url);
  assert.equal(packageReply.status, 200);
  assert.equal(packageReply.body.subarray(0, 2).toString(), 'MZ');
  assert.match(verifySignature(entry.signature, packageReply.body, readPublicKey(pubkey)), /\tversion:0\.1\.4$/);

  const logged = standIn.platform.log.filter((e) => e.path.startsWith('/velka-launcher/'));
  assert.deepEqual(logged.map((e) => [e.secure, e.headers.host]), [[true, UPDATE_HOST], [true, UPDATE_HOST]]);
});

test('the plain origin keeps serving the update host with links on itself', async () => {
  const manifest = await (await fetch(`${standIn.platform.origin}/velka-launcher/latest.json`)).json();
  assert.ok(manifest.platforms['windows-x86_64'].url.startsWith(`${standIn.platform.origin}/velka-launcher/artifacts/`));
});

test('the API answers through the tunnel on the public host too', async () => {
  const reply = await curl(`https://${API_HOST}/health`);
  assert.equal(reply.status, 200);
  assert.deepEqual(JSON.parse(reply.body.toString('utf8')), { status: 'ok' });
});

test('the tunnel goes nowhere else: other hosts and ports are refused before any connection', async () => {
  for (const url of ['https://example.org/', `https://${UPDATE_HOST}:8443/velka-launcher/latest.json`]) {
    const reply = await curl(url);
    assert.notEqual(reply.code, 0, url);
    assert.match(reply.stderr, /403/, url);
  }
});

test('a client that does not trust the test CA is refused by TLS', async () => {
  const reply = await new Promise((resolve) => {
    execFile('curl', ['--silent', '--show-error', '--max-time', '20', '--proxy', standIn.platform.origin,
      `https://${UPDATE_HOST}/velka-launcher/latest.json`], { env: { PATH: process.env.PATH } },
    (error, stdout, stderr) => resolve({ code: error?.code ?? 0, stderr }));
  });
  assert.equal(reply.code, 60, reply.stderr);  // CURLE_PEER_FAILED_VERIFICATION
});

test('the key file keeps the signing key across starts', async () => {
  const again = await startPlatform({ port: 0, updateKeyFile: keyFile });
  try {
    const first = (await (await fetch(`${standIn.platform.origin}/__update/public-key`)).json()).pubkey;
    const second = (await (await fetch(`${again.platform.origin}/__update/public-key`)).json()).pubkey;
    assert.equal(second, first);
    // The form a build carries: 152 characters of base64 of the two-line key file.
    assert.equal(first.length, 152);
  } finally {
    await again.stop();
  }
});
