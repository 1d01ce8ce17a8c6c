#!/usr/bin/env node
// The update host's minisign signing key. The stand-in makes a new one in memory at every start, unless
// it is given a key file: a build that must accept the stand-in's packages carries the file's public key,
// so the file is made once, when that build is configured, and kept beside it.
//
//   node tools/dev-platform/update-key.mjs <file>   makes the file unless it exists; prints the public key
//                                                   text (base64 of the minisign public-key file)
import { generateKeyPairSync, createPrivateKey, randomBytes } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, realpathSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// Ed25519, an 8-byte key id, and the public-key file as the build carries it.
function describe(privateKey, keyId) {
  const rawPublic = Buffer.from(privateKey.export({ format: 'jwk' }).x, 'base64url');
  const keyLine = Buffer.concat([Buffer.from('Ed'), keyId, rawPublic]).toString('base64');
  // minisign writes the key id as little-endian hex in its comments.
  const idText = Buffer.from(keyId).reverse().toString('hex').toUpperCase();
  const file = `untrusted comment: minisign public key ${idText}\n${keyLine}\n`;
  return { privateKey, keyId, idText, publicKeyText: Buffer.from(file).toString('base64') };
}

export function makeSigningKey() {
  return describe(generateKeyPairSync('ed25519').privateKey, randomBytes(8));
}

export function saveSigningKey(key, file) {
  mkdirSync(path.dirname(file), { recursive: true });
  const stored = {
    privateKey: key.privateKey.export({ format: 'pem', type: 'pkcs8' }),
    keyId: key.keyId.toString('hex'),
  };
  writeFileSync(file, `${JSON.stringify(stored, null, 2)}\n`, { mode: 0o600 });
}

export function loadSigningKey(file) {
  const stored = JSON.parse(readFileSync(file, 'utf8'));
  const keyId = Buffer.from(stored.keyId, 'hex');
  if (keyId.length !== 8) throw new Error(`${file}: the key id must be 8 bytes`);
  const privateKey = createPrivateKey(stored.privateKey);
  if (privateKey.asymmetricKeyType !== 'ed25519') throw new Error(`${file}: not an Ed25519 key`);
  return describe(privateKey, keyId);
}

// The key in `file`, made and saved first when the file does not exist yet.
export function signingKeyFile(file) {
  if (existsSync(file)) return loadSigningKey(file);
  const key = makeSigningKey();
  saveSigningKey(key, file);
  return key;
}

// Run as a command, not imported. Node loads the main module from its real path, so a checkout reached
// through a symbolic link names this file by another path in argv[1]: compare real paths.
const realPathOf = (file) => {
  try {
    return realpathSync(file);
  } catch {
    return null;
  }
};
if (process.argv[1] && realPathOf(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const file = process.argv[2];
  if (!file) {
    console.error('usage: update-key.mjs <file>');
    process.exit(2);
  }
  process.stdout.write(`${signingKeyFile(path.resolve(file)).publicKeyText}\n`);
}
