// The update host: the manifest at /velka-launcher/latest.json and signed installer packages under
// /velka-launcher/artifacts/, on the origin the manifest was asked on (the real update host's name when it
// came through the TLS tunnel). The signing key is made when the stand-in starts and lives only in memory,
// unless the stand-in was given a key file (update-key.mjs), which a build that must accept these packages
// was configured with; /__update/public-key answers the public key either way.
//
// Switches (POST /__update/release, JSON): {"version": "0.1.4", "notes": "..."} publishes that release;
// {"version": null} answers the manifest with 204 (nothing published).
import { createHash, sign } from 'node:crypto';
import { readBody, requestOrigin, sendJson } from '../platform.mjs';
import { makeSigningKey, signingKeyFile } from '../update-key.mjs';

const MANIFEST_PATH = '/velka-launcher/latest.json';
const ARTIFACTS = '/velka-launcher/artifacts/';
const PLATFORM_KEYS = ['windows-x86_64', 'linux-x86_64'];

// A prehashed ("ED") minisign signature of `bytes`, its trusted comment naming the release version, as
// the manifest carries it (base64 of the signature file).
function signPackage(key, bytes, fileName, version) {
  const digest = createHash('blake2b512').update(bytes).digest();
  const signature = sign(null, digest, key.privateKey);
  const comment = `timestamp:${Math.floor(Date.now() / 1000)}\tfile:${fileName}\tversion:${version}`;
  const global = sign(null, Buffer.concat([signature, Buffer.from(comment)]), key.privateKey);
  const file = [
    `untrusted comment: signature from the KELU Velka stand-in key ${key.idText}`,
    Buffer.concat([Buffer.from('ED'), key.keyId, signature]).toString('base64'),
    `trusted comment: ${comment}`,
    global.toString('base64'),
    '',
  ].join('\n');
  return Buffer.from(file).toString('base64');
}

// A stand-in package: the executable mark and a readable body. It passes the launcher's checks (kind and
// signature) but is no real program.
function makePackage(version) {
  return Buffer.concat([Buffer.from('MZ'), Buffer.from(`\nKELU Velka stand-in installer ${version}\n`)]);
}

export default function register(platform) {
  const key = platform.updateKeyFile ? signingKeyFile(platform.updateKeyFile) : makeSigningKey();
  const release = { version: '0.1.4', notes: 'Стабільніший вхід і швидший список серверів.' };
  const artifacts = new Map();

  function publish(origin) {
    artifacts.clear();
    if (!release.version) return null;
    const fileName = `KELU-Velka_${release.version}_x64-setup.exe`;
    const bytes = makePackage(release.version);
    artifacts.set(fileName, bytes);
    const entry = {
      url: `${origin}${ARTIFACTS}${fileName}`,
      signature: signPackage(key, bytes, fileName, release.version),
    };
    return {
      version: release.version,
      notes: release.notes ?? null,
      pub_date: new Date().toISOString().replace(/\.\d+Z$/, 'Z'),
      platforms: Object.fromEntries(PLATFORM_KEYS.map((k) => [k, entry])),
    };
  }

  platform.state.updates = { key, release };

  platform.route('GET', MANIFEST_PATH, (req, res) => {
    const manifest = publish(requestOrigin(platform, req));
    if (!manifest) {
      res.writeHead(204);
      return res.end();
    }
    sendJson(res, 200, manifest);
  });

  platform.route('GET', `${ARTIFACTS}:file`, (req, res, { params }) => {
    publish(requestOrigin(platform, req));
    const bytes = artifacts.get(params.file);
    if (!bytes) return sendJson(res, 404, { error: { code: 'not_found', message: 'Not found' } });
    res.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': bytes.length });
    res.end(bytes);
  });

  platform.route('GET', '/__update/public-key', (req, res) => sendJson(res, 200, { pubkey: key.publicKeyText }));

  platform.route('POST', '/__update/release', async (req, res) => {
    const switches = JSON.parse((await readBody(req)).toString('utf8') || '{}');
    if ('version' in switches) release.version = switches.version;
    if ('notes' in switches) release.notes = switches.notes;
    sendJson(res, 200, release);
  });
}
