import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ApiError } from '../../shared/api/ApiError';

type Reply = (message: { cmd: string; args: Record<string, unknown> }) => unknown;

// `inApp` is decided when the modules load, so each case installs the channel (or not) and then loads
// fresh copies.
async function load(reply?: Reply, locale: 'uk' | 'en' | 'es' = 'en') {
  vi.resetModules();
  const sent: { cmd: string; args: Record<string, unknown> }[] = [];
  const w = window as unknown as Record<string, unknown>;
  if (reply) {
    w.webkit = {
      messageHandlers: {
        velka: {
          postMessage: async (m: { cmd: string; args: Record<string, unknown> }) => (sent.push(m), reply(m)),
        },
      },
    };
  } else {
    delete w.webkit;
  }
  const store = await import('../locale/localeStore');
  store.setLocale(locale);
  const module = await import('.');
  const { ApiError } = await import('../../shared/api/ApiError');
  return { ...module, ApiError, sent, setLocale: store.setLocale };
}

// Where two long texts first part, with a few characters of each from there; null when they are the same.
function firstDifference(got: string, expected: string) {
  if (got === expected) return null;
  let at = 0;
  while (at < got.length && got[at] === expected[at]) at++;
  return { at, got: got.slice(at, at + 12), expected: expected.slice(at, at + 12) };
}

const ok = (value: unknown) => ({ ok: true, value });
const fail = (error: unknown) => ({ ok: false, error });

afterEach(() => {
  delete (window as unknown as Record<string, unknown>).webkit;
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('in-app platform requests', () => {
  it('send api_request with the locale header and hand back the reply', async () => {
    const { platformApi, sent } = await load(() => ok({ status: 200, json: [] }), 'es');
    await expect(platformApi.me.favorites()).resolves.toEqual([]);
    expect(sent).toEqual([
      {
        cmd: 'api_request',
        args: { method: 'GET', path: '/v1/me/favorites', body: null, headers: { 'X-Locale': 'es' } },
      },
    ]);
  });

  it('call the session-ended handler once and still reject with 401', async () => {
    const { platformApi, setSessionEndedHandler, ApiError } = await load(() =>
      ok({ status: 401, json: { error: { code: 'unauthorized', message: 'Signed out' } }, sessionEnded: true }),
    );
    const handler = vi.fn();
    setSessionEndedHandler(handler);
    const error = await platformApi.me.get().catch((e: unknown) => e);
    expect(handler).toHaveBeenCalledTimes(1);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status: 401, code: 'unauthorized' });
  });

  it.each([
    // [rejection, locale, status, code, message]
    [{ code: 'network', message: 'Немає з’єднання' }, 'en', 0, 'network', 'No connection to the server'],
    [{ code: 'bad_path', message: 'Недозволений запит' }, 'en', 400, 'bad_path', "This request isn't allowed."],
    [{ code: 'bad_path', message: 'Недозволений запит' }, 'uk', 400, 'bad_path', 'Недозволений запит'],
    [{ code: 'bad_body', message: 'Недозволене тіло' }, 'en', 400, 'bad_body', 'Недозволене тіло'],
    [{ code: 'keyring' }, 'en', 400, 'keyring', 'Error'],
    [{ message: 'no code' }, 'en', 400, 'native', 'no code'],
    ['Command api_request not allowed', 'en', 400, 'native', 'Error'],
    [null, 'es', 400, 'native', 'Error'],
    [42, 'uk', 400, 'native', 'Помилка'],
    [{ code: null, message: 5 }, 'en', 400, 'native', 'Error'],
  ])('map the native rejection %j (%s) to status %i', async (rejection, locale, status, code, message) => {
    const { platformApi, ApiError } = await load(() => fail(rejection), locale as 'en');
    const error = (await platformApi.platform().catch((e: unknown) => e)) as ApiError;
    expect(error).toBeInstanceOf(ApiError);
    expect({ status: error.status, code: error.code, message: error.message }).toEqual({ status, code, message });
  });
});

describe('browser preview', () => {
  it('refuses changes without a request', async () => {
    const fetchMock = vi.fn();
    vi.stubGlobal('fetch', fetchMock);
    const { platformApi } = await load(undefined, 'en');
    const error = (await platformApi.me.addFavorite('x').catch((e: unknown) => e)) as ApiError;
    expect(error).toMatchObject({ status: 401, code: 'preview', message: "Actions aren't available in preview mode" });
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('reads from the page origin under /preview-api', async () => {
    const fetchMock = vi.fn(async () => new Response('{"count":1,"since":"2026-05-01T10:00:00Z"}', { status: 200 }));
    vi.stubGlobal('fetch', fetchMock);
    const { platformApi } = await load(undefined, 'uk');
    await expect(platformApi.news.unread()).resolves.toEqual({ count: 1, since: '2026-05-01T10:00:00Z' });
    expect(fetchMock).toHaveBeenCalledWith('/preview-api/v1/me/news/unread', {
      method: 'GET',
      headers: { 'X-Locale': 'uk' },
    });
  });

  it.each([
    ['an unparseable body', async () => new Response('<html>', { status: 502 }), 502, 'http_error'],
    ['a failed fetch', async () => Promise.reject(new TypeError('offline')), 0, 'network'],
  ])('maps %s', async (_, answer, status, code) => {
    vi.stubGlobal('fetch', vi.fn(answer));
    const { platformApi } = await load(undefined, 'en');
    await expect(platformApi.news.list({ limit: 50 })).rejects.toMatchObject({ status, code });
  });

  it('answers the wrappers with the preview values', async () => {
    const { bridge, inApp } = await load(undefined, 'en');
    expect(inApp).toBe(false);
    await expect(bridge.authStatus()).resolves.toBe(false);
    await expect(bridge.cancelSignIn()).resolves.toBe(false);
    await expect(bridge.signOut()).resolves.toBeUndefined();
    await expect(bridge.ping('s')).resolves.toBeNull();
    await expect(bridge.detectGames()).resolves.toEqual({ steamFound: false, steamPath: null, games: [] });
    await expect(bridge.checkUpdate()).resolves.toEqual({
      configured: false,
      available: false,
      version: null,
      notes: null,
    });
    await expect(bridge.appInfo()).resolves.toEqual({
      version: '0.1.1',
      os: 'browser',
      arch: '',
      apiUrl: '',
      webUrl: '',
      configError: null,
      configDetail: null,
    });
    const previewError = { code: 'preview', message: 'Only available in the KELU Velka app' };
    for (const run of [
      () => bridge.signIn(),
      () => bridge.launch('s'),
      () => bridge.openCheckout('https://pay'),
      () => bridge.diagnostics(),
      () => bridge.installUpdate(),
      () => bridge.encodeAvatar(new Uint8ClampedArray(4)),
    ]) {
      await expect(run()).rejects.toEqual(previewError);
    }
  });

  it('opens site links in a new tab with the language prefix', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const { bridge } = await load(undefined, 'es');
    await bridge.openSite('/terms');
    expect(open).toHaveBeenCalledWith(`${window.location.origin}/es/terms`, '_blank', 'noopener,noreferrer');
  });
});

describe('wrappers in the app', () => {
  it.each<[string, (b: Awaited<ReturnType<typeof load>>['bridge']) => Promise<unknown>, string, object]>([
    ['signIn', (b) => b.signIn(), 'sign_in', { locale: 'en' }],
    ['launch', (b) => b.launch('id-1'), 'launch_server', { serverId: 'id-1', locale: 'en' }],
    ['ping', (b) => b.ping('id-1'), 'ping_server', { serverId: 'id-1' }],
    ['openCheckout', (b) => b.openCheckout('https://pay/x'), 'open_checkout', { url: 'https://pay/x' }],
    ['openSite', (b) => b.openSite('/news/a'), 'open_site', { path: '/en/news/a' }],
    ['appInfo', (b) => b.appInfo(), 'app_info', {}],
    ['detectGames', (b) => b.detectGames(), 'detect_games', {}],
    ['encodeAvatar', (b) => b.encodeAvatar(new Uint8ClampedArray([0, 255, 128, 7])), 'encode_avatar', { rgba: 'AP+ABw==' }],
  ])('%s calls %s', async (_, run, cmd, args) => {
    const { bridge, sent } = await load(() => ok('answer'), 'en');
    await expect(run(bridge)).resolves.toBe('answer');
    expect(sent).toEqual([{ cmd, args }]);
  });

  it('send a whole picture\'s pixels, every byte value, as standard base64', async () => {
    const { bridge, sent } = await load(() => ok('data:image/webp;base64,UklGRg=='));
    const rgba = Uint8ClampedArray.from({ length: 262_144 }, (_, i) => (i * 7 + (i >> 13)) & 255);
    await expect(bridge.encodeAvatar(rgba)).resolves.toBe('data:image/webp;base64,UklGRg==');
    const { rgba: text } = sent[0].args as { rgba: string };
    expect(text).toHaveLength(349_528);
    // Node's own encoder writes the expected text; a deep comparison of the 262,144 decoded bytes would cost
    // seconds (far more than the encoding), so the texts are compared and only where they part is shown.
    expect(firstDifference(text, Buffer.from(rgba.buffer).toString('base64'))).toBeNull();
  });

  it('pass command errors through unchanged', async () => {
    const { bridge } = await load(() => fail({ code: 'in_progress', message: 'Вхід уже відкрито' }));
    await expect(bridge.signIn()).rejects.toEqual({ code: 'in_progress', message: 'Вхід уже відкрито' });
  });

  // Play and the latency command read the launch details through the gateway: a 401 there ends the session
  // as it does for any platform request, and the interface must hear of it the same way.
  it.each<[string, (b: Awaited<ReturnType<typeof load>>['bridge']) => Promise<unknown>]>([
    ['launch', (b) => b.launch('id-1')],
    ['ping', (b) => b.ping('id-1')],
  ])('%s rejecting with session_ended calls the session-ended handler once', async (_, run) => {
    const ended = { code: 'session_ended', message: 'Сеанс завершився. Увійдіть ще раз.' };
    const { bridge, setSessionEndedHandler } = await load(() => fail(ended));
    const handler = vi.fn();
    setSessionEndedHandler(handler);
    await expect(run(bridge)).rejects.toEqual(ended);
    expect(handler).toHaveBeenCalledTimes(1);
  });

  it('leave the session alone for other command errors', async () => {
    const { bridge, setSessionEndedHandler } = await load(() => fail({ code: 'not_launchable', message: 'Ні' }));
    const handler = vi.fn();
    setSessionEndedHandler(handler);
    await expect(bridge.launch('id-1')).rejects.toEqual({ code: 'not_launchable', message: 'Ні' });
    expect(handler).not.toHaveBeenCalled();
  });
});

describe('nativeErrorText and hasErrorCode', () => {
  it.each([
    [{ code: 'network', message: 'x' }, 'en', "Can't reach the KELU Velka server."],
    [{ code: 'network', message: 'нативне' }, 'uk', 'нативне'],
    [{ message: 'just a message' }, 'en', 'just a message'],
    [{ code: 'preview', message: 'Only in the app' }, 'en', 'Only in the app'],
    ['refused by the host', 'en', 'Something went wrong'],
    [null, 'es', 'Algo ha salido mal'],
    [{ code: 'x' }, 'en', 'Something went wrong'],
  ])('%j in %s', async (error, locale, expected) => {
    const { nativeErrorText } = await load(undefined, locale as 'en');
    expect(nativeErrorText(error)).toBe(expected);
  });

  it.each([
    [{ code: 'cancelled' }, true],
    [{ code: 'other' }, false],
    ['cancelled', false],
    [null, false],
  ])('%j has code cancelled: %s', async (value, expected) => {
    const { hasErrorCode } = await load();
    expect(hasErrorCode(value, 'cancelled')).toBe(expected);
  });
});
