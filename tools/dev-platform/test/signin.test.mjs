// The launcher's browser sign-in on the stand-in: the page only ever sends the browser back to the
// launcher's loopback callback, codes are bound to their S256 challenge and redirect and serve once, and
// logout revokes the bearer token.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { useStandIn } from './harness.mjs';
import { contract, recordProblems } from './interface-contract.mjs';

const standIn = useStandIn();

// RFC 7636, appendix B.
const VERIFIER = 'dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk';
const CHALLENGE = 'E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM';
const REDIRECT = 'http://127.0.0.1:5555/callback';

function query(overrides = {}) {
  const pairs = {
    redirect_uri: REDIRECT,
    code_challenge: CHALLENGE,
    code_challenge_method: 'S256',
    state: 'st8',
    device: 'Лаунчер (Linux, pc-1)',
    ...overrides,
  };
  return new URLSearchParams(Object.entries(pairs).filter(([, v]) => v !== undefined)).toString();
}

async function open(path, switches = {}) {
  await standIn.scenario({ signIn: null, tokenStall: null, tokenFail: null, ...switches });
  return fetch(standIn.origin + path, { redirect: 'manual' });
}

async function codeFor(redirect = REDIRECT) {
  const res = await open(`/launcher/authorize?${query({ redirect_uri: redirect })}`, { signIn: 'auto' });
  return new URL(res.headers.get('location')).searchParams.get('code');
}

const exchange = (body) => standIn.request('POST', '/v1/oauth/launcher/token', { body });

test('the page shows a consent form, in every language variant', async () => {
  for (const prefix of ['', '/en', '/es']) {
    const res = await open(`${prefix}/launcher/authorize?${query()}`);
    assert.equal(res.status, 200, prefix);
    const html = await res.text();
    assert.match(html, /id=allow/);
    assert.match(html, /Лаунчер \(Linux, pc-1\)/);
  }
});

test('only the loopback callback of a PKCE request is accepted', async () => {
  const refused = [
    { redirect_uri: 'https://evil.test/callback' },
    { redirect_uri: 'http://localhost:5555/callback' },
    { redirect_uri: 'http://127.0.0.1/callback' },
    { redirect_uri: 'http://127.0.0.1:5555/other' },
    { redirect_uri: 'http://127.0.0.1:5555/callback?x=1' },
    { code_challenge_method: 'plain' },
    { code_challenge: 'short' },
    { state: undefined },
  ];
  for (const overrides of refused) {
    const res = await open(`/launcher/authorize?${query(overrides)}`, { signIn: 'auto' });
    assert.equal(res.status, 400, JSON.stringify(overrides));
  }
});

test('automatic and form decisions redirect to the callback with the state', async () => {
  let res = await open(`/es/launcher/authorize?${query()}`, { signIn: 'auto' });
  assert.equal(res.status, 302);
  let target = new URL(res.headers.get('location'));
  assert.equal(target.origin + target.pathname, REDIRECT);
  assert.equal(target.searchParams.get('state'), 'st8');
  assert.ok(target.searchParams.get('code'));

  res = await open(`/launcher/authorize?${query()}`, { signIn: 'deny' });
  target = new URL(res.headers.get('location'));
  assert.equal(target.searchParams.get('error'), 'access_denied');
  assert.equal(target.searchParams.get('code'), null);

  await standIn.scenario({ signIn: null });
  res = await fetch(`${standIn.origin}/launcher/authorize`, {
    method: 'POST',
    redirect: 'manual',
    body: `${query()}&decision=allow`,
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
  });
  assert.equal(res.status, 303);
  assert.ok(new URL(res.headers.get('location')).searchParams.get('code'));
});

test('a code is bound to its challenge and redirect and serves once', async () => {
  const wrongVerifier = 'x'.repeat(43);
  assert.notEqual(createHash('sha256').update(wrongVerifier).digest('base64url'), CHALLENGE);
  let code = await codeFor();
  assert.equal((await exchange({ code, codeVerifier: wrongVerifier, redirectUri: REDIRECT })).status, 400);
  assert.equal((await exchange({ code, codeVerifier: VERIFIER, redirectUri: REDIRECT })).status, 400, 'spent');

  code = await codeFor();
  const otherRedirect = 'http://127.0.0.1:6666/callback';
  assert.equal((await exchange({ code, codeVerifier: VERIFIER, redirectUri: otherRedirect })).status, 400);

  code = await codeFor();
  const reply = await exchange({ code, codeVerifier: VERIFIER, redirectUri: REDIRECT });
  assert.equal(reply.status, 200);
  assert.deepEqual(recordProblems(reply.json, contract.TokenExchangeReply), []);
  assert.match(reply.json.accessToken, /^[\x21-\x7e]+$/);
  assert.equal((await standIn.request('GET', '/v1/me', { token: reply.json.accessToken })).status, 200);
  assert.equal((await exchange({ code, codeVerifier: VERIFIER, redirectUri: REDIRECT })).status, 400);
});

test('logout records and revokes the bearer token', async () => {
  const token = standIn.tokenFor();
  const reply = await standIn.request('POST', '/v1/auth/logout', { token, body: {} });
  assert.equal(reply.status, 204);
  assert.deepEqual(standIn.platform.state.loggedOut.at(-1), token);
  assert.equal((await standIn.request('GET', '/v1/me', { token })).status, 401);
});

test('the token endpoint can be made to fail', async () => {
  const code = await codeFor();
  await standIn.scenario({ tokenFail: 500 });
  assert.equal((await exchange({ code, codeVerifier: VERIFIER, redirectUri: REDIRECT })).status, 500);
  await standIn.scenario({ tokenFail: null });
});
