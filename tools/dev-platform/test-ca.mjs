// A throw-away certificate authority for the stand-in's TLS side, made with the openssl command-line tool
// in a folder of the caller's (the same recipe as the native tests' test CA): one EC P-256 CA valid for
// two days, and one server certificate that names every host the stand-in answers for. A client that
// trusts this CA (SSL_CERT_FILE) verifies the stand-in exactly as it would the real hosts.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';

const PLAIN_DNS_NAME = /^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$/;

// Returns {caFile, certFile, keyFile} (PEM files in `dir`). Throws with openssl's output on failure.
export function makeTestCertificates(dir, hosts) {
  if (hosts.length === 0 || !hosts.every((host) => PLAIN_DNS_NAME.test(host))) {
    throw new Error(`not plain DNS names: ${JSON.stringify(hosts)}`);
  }
  const file = (name) => path.join(dir, name);
  writeFileSync(file('server.ext'), [
    `subjectAltName=${hosts.map((host) => `DNS:${host}`).join(',')}`,
    'basicConstraints=critical,CA:FALSE',
    'keyUsage=critical,digitalSignature',
    'extendedKeyUsage=serverAuth',
    '',
  ].join('\n'));
  const openssl = (...args) => execFileSync('openssl', args, { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  try {
    openssl('req', '-x509', ...ec, '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '2', '-subj', '/CN=Velka Test CA',
      '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign');
    openssl('req', '-new', ...ec, '-keyout', 'server.key', '-out', 'server.csr', '-subj', `/CN=${hosts[0]}`);
    openssl('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial', '-days', '2',
      '-extfile', 'server.ext', '-out', 'server.pem');
  } catch (error) {
    throw new Error(`openssl failed: ${error.stderr?.toString() ?? error.message}`, { cause: error });
  }
  return { caFile: file('ca.pem'), certFile: file('server.pem'), keyFile: file('server.key') };
}
