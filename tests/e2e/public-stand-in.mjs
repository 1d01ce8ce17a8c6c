// The platform stand-in for the public probe (velka-launcher-probe-public: built for the platform's public
// origin and real update host, trusting the stand-in's update key). The stand-in answers those hosts over
// TLS with a test CA, reached through itself as the https proxy, and signs updates with the key the probe
// was built with; nothing leaves loopback. For any window test that needs updates to be configured:
//
//   const standIn = await startPublicStandIn(buildDir);
//   const env = launcherEnv(display, home, { ...standIn.env, ... });
//   startLauncher(standIn.program, env, guardMs, args);
//   standIn.platform.log ...;  await standIn.stop();
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startPlatform } from '../../tools/dev-platform/platform.mjs';
import { makeTestCertificates } from '../../tools/dev-platform/test-ca.mjs';

// What the build wrote about the public probe (tests/e2e/CMakeLists.txt).
export function publicProbe(buildDir) {
  return JSON.parse(readFileSync(path.resolve(buildDir, 'dev-platform', 'public-probe.json'), 'utf8'));
}

// Answers {program, platform, env, hosts, stop}: env holds https_proxy (the stand-in) and SSL_CERT_FILE
// (the test CA), the only two variables the launcher needs to reach the hosts.
export async function startPublicStandIn(buildDir) {
  const probe = publicProbe(buildDir);
  const hosts = [new URL(probe.origin).hostname, new URL(probe.updateEndpoint).hostname];
  const folder = mkdtempSync(path.join(tmpdir(), 'velka-public-stand-in-'));
  try {
    const certificates = makeTestCertificates(folder, hosts);
    const { platform, stop } = await startPlatform({
      port: 0,
      tls: { hosts, certFile: certificates.certFile, keyFile: certificates.keyFile },
      updateKeyFile: probe.updateKeyFile,
    });
    return {
      program: probe.program,
      platform,
      hosts,
      env: { https_proxy: platform.origin, SSL_CERT_FILE: certificates.caFile },
      async stop() {
        await stop();
        rmSync(folder, { recursive: true, force: true });
      },
    };
  } catch (error) {
    rmSync(folder, { recursive: true, force: true });
    throw error;
  }
}
