// Browser sign-in of the launcher: the sign-in page under the web base (with "/en" and "/es" variants),
// the token endpoint that trades a code for a session token, and logout.
//
// The page takes the launcher's query (redirect_uri, code_challenge, code_challenge_method, state,
// device), shows a consent page, and on "Allow" sends the browser back to the launcher's loopback
// redirect with a one-time code and the state; on "Deny" with error=access_denied. Only a redirect to
// http://127.0.0.1:<port>/callback is ever followed. Codes live ten minutes, serve once, and are bound to
// the S256 challenge and the redirect URI they were issued for.
//
// Scenario switches (POST /__scenario):
//   signIn: "auto"        the page redirects at once with a code, as if "Allow" was clicked (tests, demo)
//   signIn: "deny"        the page redirects at once with error=access_denied
//   signIn: null          the consent page (default)
//   signInAccount: "marek" who signs in (default Ivanka)
//   tokenStall: true      the token endpoint never answers (the launcher's cancel and time-out paths)
//   tokenFail: <status>   the token endpoint answers that status with an error body
//
// State: platform.state.authCodes (code -> grant); tokens are issued through routes/api/tokens.mjs;
// platform.state.loggedOut lists every bearer token logout received, in order.
import { createHash, randomBytes } from 'node:crypto';
import { sendJson } from '../platform.mjs';
import { issueToken, revokeToken, tokenTable } from './api/tokens.mjs';
import { IVANKA_ID, MAREK_ID } from '../data/accounts.mjs';
import { MIN } from '../data/time.mjs';

const CODE_LIFETIME_MS = 10 * MIN;
const PAGE_PATHS = ['/launcher/authorize', '/en/launcher/authorize', '/es/launcher/authorize'];
const BASE64URL = /^[A-Za-z0-9_-]+$/;
const VERIFIER = /^[A-Za-z0-9._~-]{43,128}$/;
const ACCOUNTS = { ivanka: IVANKA_ID, marek: MAREK_ID };

function codeTable(platform) {
  platform.state.authCodes ??= new Map();
  return platform.state.authCodes;
}

function loggedOut(platform) {
  platform.state.loggedOut ??= [];
  return platform.state.loggedOut;
}

/** The loopback callback the launcher listens on, or null for anything else. */
function loopbackRedirect(text) {
  let url;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  const plain = url.protocol === 'http:' && url.hostname === '127.0.0.1' && url.port !== '';
  const exact = url.pathname === '/callback' && url.search === '' && url.hash === '' && url.username === '';
  return plain && exact ? url : null;
}

/** The launcher's sign-in request from a query or form, or null when it is not one. */
function signInRequest(params) {
  const request = {
    redirectUri: params.get('redirect_uri') ?? '',
    challenge: params.get('code_challenge') ?? '',
    method: params.get('code_challenge_method') ?? '',
    state: params.get('state') ?? '',
    device: params.get('device') ?? '',
  };
  const valid =
    loopbackRedirect(request.redirectUri) !== null &&
    request.challenge.length === 43 &&
    BASE64URL.test(request.challenge) &&
    request.method === 'S256' &&
    request.state.length > 0 &&
    request.state.length <= 512;
  return valid ? request : null;
}

/** Where the browser goes next: the redirect with a fresh code, or with the refusal. */
function redirectTarget(platform, request, allow) {
  const target = loopbackRedirect(request.redirectUri);
  if (allow) {
    const code = randomBytes(24).toString('base64url');
    const account = ACCOUNTS[platform.scenario.signInAccount] ?? IVANKA_ID;
    codeTable(platform).set(code, {
      userId: account,
      challenge: request.challenge,
      redirectUri: request.redirectUri,
      expiresAt: Date.now() + CODE_LIFETIME_MS,
    });
    target.searchParams.set('code', code);
  } else {
    target.searchParams.set('error', 'access_denied');
  }
  target.searchParams.set('state', request.state);
  return target.href;
}

const escapeHtml = (text) =>
  text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

function sendHtml(res, status, html, headers = {}) {
  res.writeHead(status, {
    'content-type': 'text/html; charset=utf-8',
    'content-length': Buffer.byteLength(html),
    'cache-control': 'no-store',
    ...headers,
  });
  res.end(html);
}

function page(title, body) {
  return `<!doctype html><html lang=en><meta charset=utf-8><title>${title}</title><body style="font-family:system-ui;margin:3rem">${body}</body></html>`;
}

function consentPage(action, request) {
  const hidden = [
    ['redirect_uri', request.redirectUri],
    ['code_challenge', request.challenge],
    ['code_challenge_method', request.method],
    ['state', request.state],
    ['device', request.device],
  ]
    .map(([name, value]) => `<input type=hidden name=${name} value="${escapeHtml(value)}">`)
    .join('');
  return page(
    'KELU Velka sign-in',
    `<h1>Sign in to the KELU Velka launcher</h1>` +
      `<p>Device: <span id=device>${escapeHtml(request.device)}</span></p>` +
      `<form method=post action="${action}">${hidden}` +
      `<button id=allow name=decision value=allow>Allow</button> ` +
      `<button id=deny name=decision value=deny>Deny</button></form>`,
  );
}

const refusedPage = () => page('KELU Velka sign-in', '<h1>This is not a valid launcher sign-in request.</h1>');

const s256 = (verifier) => createHash('sha256').update(verifier, 'ascii').digest('base64url');

function parseJson(body) {
  try {
    return JSON.parse(body.toString('utf8'));
  } catch {
    return null;
  }
}

const invalidGrant = (res) =>
  sendJson(res, 400, { error: { code: 'invalid_grant', message: 'The code is not valid for this request.' } });

export default function register(platform) {
  for (const path of PAGE_PATHS) {
    platform.route('GET', path, (req, res, { url }) => {
      const request = signInRequest(url.searchParams);
      if (!request) return sendHtml(res, 400, refusedPage());
      const mode = platform.scenario.signIn;
      if (mode === 'auto' || mode === 'deny') {
        return sendHtml(res, 302, '', { location: redirectTarget(platform, request, mode === 'auto') });
      }
      sendHtml(res, 200, consentPage(path, request));
    });

    platform.route('POST', path, (req, res, { body }) => {
      const form = new URLSearchParams(body.toString('utf8'));
      const request = signInRequest(form);
      if (!request) return sendHtml(res, 400, refusedPage());
      sendHtml(res, 303, '', { location: redirectTarget(platform, request, form.get('decision') === 'allow') });
    });
  }

  platform.route('POST', '/v1/oauth/launcher/token', async (req, res, { body }) => {
    if (platform.scenario.tokenStall) return new Promise((resolve) => req.socket.once('close', resolve));
    const failure = platform.scenario.tokenFail;
    if (Number.isInteger(failure)) {
      return sendJson(res, failure, { error: { code: 'scenario', message: 'Scenario failure' } });
    }
    const exchange = parseJson(body);
    if (!exchange || typeof exchange.code !== 'string') return invalidGrant(res);
    const grant = codeTable(platform).get(exchange.code);
    // One attempt per code, whatever its outcome.
    codeTable(platform).delete(exchange.code);
    const valid =
      grant !== undefined &&
      grant.expiresAt > Date.now() &&
      typeof exchange.redirectUri === 'string' &&
      exchange.redirectUri === grant.redirectUri &&
      typeof exchange.codeVerifier === 'string' &&
      VERIFIER.test(exchange.codeVerifier) &&
      s256(exchange.codeVerifier) === grant.challenge;
    if (!valid) return invalidGrant(res);
    const accessToken = issueToken(platform, grant.userId);
    const { expiresAt } = tokenTable(platform).get(accessToken);
    sendJson(res, 200, { accessToken, expiresAt: new Date(expiresAt).toISOString() });
  });

  platform.route('POST', '/v1/auth/logout', (req, res) => {
    const match = /^Bearer (\S+)$/.exec(req.headers.authorization ?? '');
    if (!match) return sendJson(res, 401, { error: { code: 'unauthorized', message: 'Sign in to continue.' } });
    loggedOut(platform).push(match[1]);
    revokeToken(platform, match[1]);
    res.writeHead(204);
    res.end();
  });
}
