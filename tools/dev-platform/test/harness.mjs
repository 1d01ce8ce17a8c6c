// Starts a stand-in on a free loopback port for one test file and talks to it as the launcher does.
import { after, before } from 'node:test';
import { startPlatform } from '../platform.mjs';
import { issueToken } from '../routes/api/tokens.mjs';
import { IVANKA_ID, MAREK_ID } from '../data/accounts.mjs';

export { IVANKA_ID, MAREK_ID };

/** A stand-in that lives for the current test file; its fields are filled in before the first test. */
export function useStandIn() {
  const standIn = {};
  before(async () => {
    const { server, platform } = await startPlatform({ port: 0 });
    Object.assign(standIn, { server, platform, origin: platform.origin });
  });
  after(() => new Promise((resolve) => standIn.server.close(resolve)));

  /**
   * Sends one request (body: a value sent as JSON; rawBody: text sent as it is); answers
   * {status, headers, text, json}, json being null when the reply is not JSON.
   */
  standIn.request = async (method, path, { token, locale, body, rawBody, headers = {} } = {}) => {
    const sent = { ...headers };
    if (token) sent.authorization = `Bearer ${token}`;
    if (locale) sent['x-locale'] = locale;
    if (body !== undefined || rawBody !== undefined) sent['content-type'] = 'application/json';
    const res = await fetch(standIn.origin + path, {
      method,
      headers: sent,
      body: rawBody ?? (body === undefined ? undefined : JSON.stringify(body)),
    });
    const text = await res.text();
    let json = null;
    try {
      json = text ? JSON.parse(text) : null;
    } catch {
      // not JSON: json stays null
    }
    return { status: res.status, headers: res.headers, text, json };
  };
  standIn.tokenFor = (userId = IVANKA_ID, options) => issueToken(standIn.platform, userId, options);
  standIn.scenario = (switches) => standIn.request('POST', '/__scenario', { body: switches });
  return standIn;
}
