#!/usr/bin/env node
// Signs in to a running stand-in the way the launcher does (PKCE S256, the consent given on the sign-in
// page, the code traded for a token) and prints the session token on standard output. scripts/run
// --signed-in puts it into the launcher's secret store, so that the window opens signed in.
//
//   node tools/dev-platform/sign-in.mjs http://127.0.0.1:47611
import { createHash, randomBytes } from 'node:crypto';

const origin = process.argv[2];
if (!origin) {
  console.error('usage: sign-in.mjs <stand-in origin>');
  process.exit(2);
}
// Nothing listens there: the redirect is read, never followed.
const redirectUri = 'http://127.0.0.1:1/callback';
const verifier = randomBytes(32).toString('base64url');
const challenge = createHash('sha256').update(verifier, 'ascii').digest('base64url');

const consent = await fetch(`${origin}/launcher/authorize`, {
  method: 'POST',
  redirect: 'manual',
  body: new URLSearchParams({
    redirect_uri: redirectUri,
    code_challenge: challenge,
    code_challenge_method: 'S256',
    state: 'scripts-run',
    device: 'scripts/run',
    decision: 'allow',
  }),
});
const code = new URL(consent.headers.get('location') ?? 'about:blank').searchParams.get('code');
if (!code) {
  console.error(`sign-in.mjs: the sign-in page gave no code (status ${consent.status})`);
  process.exit(1);
}
const exchange = await fetch(`${origin}/v1/oauth/launcher/token`, {
  method: 'POST',
  headers: { 'content-type': 'application/json' },
  body: JSON.stringify({ code, codeVerifier: verifier, redirectUri }),
});
const reply = await exchange.json().catch(() => null);
if (!exchange.ok || typeof reply?.accessToken !== 'string') {
  console.error(`sign-in.mjs: the token endpoint answered ${exchange.status}`);
  process.exit(1);
}
process.stdout.write(reply.accessToken);
