import { act, cleanup, fireEvent, render, renderHook, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import { serverFixture } from '../../shared/servers/serverFixture';
import { clientReplying } from '../bridge/checkedReplyFixture';
import { notifySessionEnded } from '../bridge/sessionEnded';
import { writeCatalogCache } from '../catalog/catalogCache';
import { setLocale } from '../locale/localeStore';
import { App } from './App';
import { userFixture } from './sessionFixture';
import { useAccountSession } from './useAccountSession';

const native = vi.hoisted(() => ({
  authStatus: vi.fn(),
  signIn: vi.fn(),
  cancelSignIn: vi.fn(),
  signOut: vi.fn(),
  appInfo: vi.fn(),
  ping: vi.fn(),
  launch: vi.fn(),
  openSite: vi.fn(),
  checkUpdate: vi.fn(),
  installUpdate: vi.fn(),
}));
const api = vi.hoisted(() => ({
  me: { get: vi.fn(), update: vi.fn(), launches: vi.fn(), favorites: vi.fn() },
  news: { unread: vi.fn(), markSeen: vi.fn(), list: vi.fn() },
  servers: { list: vi.fn() },
  platform: vi.fn(),
}));
vi.mock('../bridge/bridge', () => ({ bridge: native }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));
vi.mock('../bridge/inApp', () => ({ inApp: true }));

const flush = () => act(async () => {});
const heading = () => screen.getByRole('heading', { level: 1 }).textContent;
const unreachable = () => new ApiError(0, 'network', 'x');

function mockAll() {
  for (const group of [native, api.me, api.news, api.servers]) {
    for (const fn of Object.values(group)) fn.mockReset();
  }
  native.appInfo.mockResolvedValue({ configError: null, configDetail: null });
  native.authStatus.mockResolvedValue(true);
  native.cancelSignIn.mockResolvedValue(true);
  native.ping.mockResolvedValue(20);
  native.checkUpdate.mockResolvedValue({ configured: false, available: false, version: null, notes: null });
  api.me.get.mockResolvedValue(userFixture);
  api.me.launches.mockResolvedValue([]);
  api.news.unread.mockResolvedValue({ count: 0, since: '2026-01-01T00:00:00Z' });
  api.news.markSeen.mockResolvedValue(null);
  api.news.list.mockResolvedValue([]);
  api.servers.list.mockResolvedValue([serverFixture({ name: 'Alpha' })]);
  api.platform.mockReset();
  api.platform.mockResolvedValue({ paymentMethods: ['card'], paymentsTestMode: false, paymentProvider: null, cryptoProvider: null });
}

beforeEach(() => {
  setLocale('en');
  localStorage.clear();
  mockAll();
});
afterEach(() => vi.useRealTimers());

async function start() {
  const view = render(<App />);
  await flush();
  await flush();
  return view;
}

describe('gates', () => {
  it('shows the configuration problem and nothing else', async () => {
    native.appInfo.mockResolvedValue({ configError: 'Bad origin', configDetail: 'api: not https' });
    await start();
    expect(screen.getByRole('alert').textContent).toContain('api: not https');
    // a heading, for a screen reader and for a wait on the first screen through the accessibility tree
    expect(heading()).toBe("The launcher can't run.");
    expect(screen.queryByRole('navigation')).toBeNull();
  });

  it('goes offline with a token, offers the saved list, and recovers on an online event', async () => {
    vi.useFakeTimers();
    writeCatalogCache('en', [serverFixture({ name: 'Saved one' })]);
    api.me.get.mockRejectedValue(unreachable());
    await start();
    expect(heading()).toBe("You're signed in, but there's no connection");
    expect(screen.getByRole('button', { name: 'View the saved server list' })).toBeTruthy();

    await act(async () => void vi.advanceTimersByTime(60_000));
    expect(api.me.get).toHaveBeenCalledTimes(2);
    api.me.get.mockResolvedValue(userFixture);
    await act(async () => void window.dispatchEvent(new Event('online')));
    await flush();
    expect(api.me.get).toHaveBeenCalledTimes(3);
    expect(heading()).toBe('Servers');
    expect(document.querySelector('.side-profile-name')!.textContent).toBe('Ivanka');
  });

  it('skips offline retries while the window is hidden', async () => {
    vi.useFakeTimers();
    api.me.get.mockRejectedValue(unreachable());
    await start();
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    await act(async () => void vi.advanceTimersByTime(120_000));
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    expect(api.me.get).toHaveBeenCalledTimes(1);
  });

  it('lets a visitor browse as a guest with account sections asking for sign-in', async () => {
    native.authStatus.mockResolvedValue(false);
    await start();
    expect(heading()).toBe('Welcome to KELU Velka');
    fireEvent.click(screen.getByRole('button', { name: 'Continue without an account' }));
    await flush();
    expect(heading()).toBe('Servers');
    // each account section's panel is the screen's title
    for (const section of ['Favorites', 'Purchases', 'My items', 'Profile']) {
      fireEvent.click(screen.getByRole('button', { name: `${section} (sign-in required)` }));
      expect(heading()).toBe('Sign-in required');
    }
    expect(within(document.querySelector('.side-foot') as HTMLElement).getByRole('button', { name: 'Sign in' })).toBeTruthy();
    expect(api.me.get).not.toHaveBeenCalled();
  });
});

describe('without a working credential store', () => {
  const unreadable = { code: 'keyring', message: 'Не вдалося прочитати вхід із захищеного сховища системи' };

  it('offers browsing without an account on the account gate, so the catalog stays usable', async () => {
    native.authStatus.mockRejectedValue(unreadable);
    await start();
    expect(heading()).toBe("Couldn't load your account");
    fireEvent.click(screen.getByRole('button', { name: 'Continue without an account' }));
    await flush();
    expect(heading()).toBe('Servers');
    expect(screen.getByText('Alpha')).toBeTruthy();
    expect(api.me.get).not.toHaveBeenCalled();
  });

  it('says a failed sign-out once when its text is the gate\'s own', async () => {
    native.authStatus.mockRejectedValue(unreadable);
    await start();
    native.signOut.mockRejectedValue({ code: 'keyring', message: 'Не вдалося видалити вхід із захищеного сховища системи' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign out' })));
    expect(heading()).toBe("Couldn't load your account");
    expect(screen.getAllByRole('alert').map((a) => a.textContent)).toEqual([
      "Couldn't update your sign-in in the system's secure storage. Please try again.",
    ]);
  });

  it('keeps the gate as it was for an account that fails to load for another reason', async () => {
    api.me.get.mockRejectedValue(new ApiError(500, 'boom', 'Platform broke'));
    await start();
    expect(heading()).toBe("Couldn't load your account");
    expect(screen.queryByRole('button', { name: 'Continue without an account' })).toBeNull();
  });
});

// The platform answers GET /me with 200, but not with an account: the root must not draw it.
describe('an account record that cannot be read', () => {
  const badRecords: [string, unknown][] = [
    ['a list under data', { data: [] }],
    ['wrong-typed fields', { ...userFixture, displayName: ['Ivanka'], linkedAccounts: 'none' }],
  ];
  const meReplying = (json: unknown) => () => clientReplying(json).me.get();

  it.each(badRecords)('at start (%s): the account gate says so and offers retry, browsing and sign-out', async (_, record) => {
    api.me.get.mockImplementation(meReplying(record));
    await start();
    expect(heading()).toBe("Couldn't load your account");
    expect(screen.getByRole('alert').textContent).toBe('The KELU Velka server returned an invalid response.');
    expect(screen.getByRole('button', { name: 'Sign out' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Continue without an account' }));
    await flush();
    expect(heading()).toBe('Servers');
    expect(screen.getByText('Alpha')).toBeTruthy();
  });

  it('at start: Retry signs in once the platform sends the account again', async () => {
    api.me.get.mockImplementation(meReplying(badRecords[0][1]));
    await start();
    api.me.get.mockImplementation(meReplying(userFixture));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Try again' })));
    await flush();
    expect(heading()).toBe('Servers');
    expect(document.querySelector('.side-profile-name')!.textContent).toBe('Ivanka');
  });

  it.each(badRecords)('after a profile save (%s): the account gate, and Retry brings the saved account', async (_, record) => {
    localStorage.setItem('kv_launcher_section', 'profile');
    api.me.update.mockImplementation(async (changes: object) => ({ ...userFixture, ...changes }));
    await start();
    api.me.get.mockImplementation(meReplying(record));
    fireEvent.change(screen.getByLabelText('About you'), { target: { value: 'Night raids' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save profile' })));
    await flush();
    expect(api.me.get).toHaveBeenCalledTimes(2);
    expect(heading()).toBe("Couldn't load your account");
    expect(screen.getByRole('button', { name: 'Continue without an account' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Sign out' })).toBeTruthy();
    api.me.get.mockImplementation(meReplying({ ...userFixture, bio: 'Night raids' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Try again' })));
    await flush();
    expect(document.querySelector('.side-profile-name')!.textContent).toBe('Ivanka');
    expect((screen.getByLabelText('About you') as HTMLTextAreaElement).value).toBe('Night raids');
  });
});

describe('a profile save whose reply is lost', () => {
  const asked = { displayName: 'Nova', bio: 'Night raids' };
  const made = { ...userFixture, ...asked };
  const lostReply = new ApiError(0, 'network', 'x');
  const down = new ApiError(503, 'unavailable', 'Down');
  const noConnection = "Can't reach the KELU Velka server.";
  const unreadable = () => clientReplying({ data: [] }).me.update(asked);
  const failing = (error: unknown) => async () => {
    throw error;
  };
  const sideName = () => document.querySelector('.side-profile-name')?.textContent;
  const heroName = () => document.querySelector('.kv-profile-identity-copy h2')?.textContent;
  const field = (label: string) => (screen.getByLabelText(label) as HTMLInputElement).value;
  const saved = 'Profile saved. It is available on the website and in the launcher.';
  const invalidReply = 'The KELU Velka server returned an invalid response.';

  async function saveProfile(patch: () => Promise<unknown>, reread: () => Promise<unknown>) {
    localStorage.setItem('kv_launcher_section', 'profile');
    await start();
    api.me.update.mockImplementation(patch);
    api.me.get.mockImplementation(reread);
    fireEvent.change(screen.getByLabelText('Nickname'), { target: { value: ' Nova ' } });
    fireEvent.change(screen.getByLabelText('About you'), { target: { value: 'Night raids' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save profile' })));
    await flush();
    expect(api.me.update).toHaveBeenCalledTimes(1);
    expect(api.me.update).toHaveBeenCalledWith(asked);
  }

  // [case, the PATCH, the account read again]: the save the platform made shows as saved everywhere
  it.each<[string, () => Promise<unknown>, () => Promise<unknown>]>([
    ['cut before or after its headers', failing(lostReply), async () => made],
    ['a 500', failing(new ApiError(500, 'internal', 'x')), async () => made],
    ['a 502', failing(new ApiError(502, 'http_error', 'x')), async () => made],
    ['a 503', failing(down), async () => made],
    ['an unreadable 200', unreadable, async () => made],
    ['over the size limit', failing(new ApiError(400, 'response_too_large', 'x')), async () => made],
  ])('%s, the save made: the account is read again and shows saved everywhere', async (_, patch, reread) => {
    await saveProfile(patch, reread);
    expect(api.me.get).toHaveBeenCalledTimes(2);
    expect(screen.getByText(saved)).toBeTruthy();
    expect(screen.getByText('All changes saved')).toBeTruthy();
    expect([sideName(), heroName(), field('Nickname')]).toEqual(['Nova', 'Nova', 'Nova']);
    expect(field('About you')).toBe('Night raids');
    // nothing is left to discard
    fireEvent.click(screen.getByRole('button', { name: 'Discard changes' }));
    expect(field('About you')).toBe('Night raids');
  });

  // [case, the PATCH, the account read again (null: not read at all), the message]: the edit stays
  it.each<[string, () => Promise<unknown>, (() => Promise<unknown>) | null, string]>([
    ['cut, the save not made', failing(lostReply), async () => userFixture, noConnection],
    ['a 503, only the nickname made', failing(down), async () => ({ ...userFixture, displayName: 'Nova' }), 'Down'],
    ['an unreadable 200, the account unreadable too', unreadable, failing(lostReply), invalidReply],
    ['cut, the account not reached', failing(lostReply), failing(down), noConnection],
    ['refused by the platform', failing(new ApiError(400, 'validation_failed', 'Taken')), null, 'Taken'],
    ['refused as a conflict', failing(new ApiError(409, 'conflict', 'Try later')), null, 'Try later'],
  ])('%s: the edit stays with the failure', async (_, patch, reread, message) => {
    await saveProfile(patch, reread ?? (async () => made));
    // a refusal is definite: the account is not read again
    expect(api.me.get).toHaveBeenCalledTimes(reread ? 2 : 1);
    expect(screen.getByRole('alert').textContent).toBe(message);
    expect(screen.queryByText(saved)).toBeNull();
    expect(screen.getByText('Unsaved changes')).toBeTruthy();
    expect([field('Nickname'), field('About you')]).toEqual([' Nova ', 'Night raids']);
    expect(heroName()).toBe('Nova');
  });
});

describe('a confirmed profile save whose account read fails', () => {
  const made = { ...userFixture, displayName: 'Nova', profileAccent: 'violet' as const };
  const sideName = () => document.querySelector('.side-profile-name')?.textContent;
  const heroName = () => document.querySelector('.kv-profile-identity-copy h2')?.textContent;
  const heroAccent = () => document.querySelector('.kv-profile-hero')?.getAttribute('data-accent');
  const nickname = () => (screen.getByLabelText('Nickname') as HTMLInputElement).value;

  async function saveWithFailedRead(failure: ApiError) {
    localStorage.setItem('kv_launcher_section', 'profile');
    await start();
    api.me.update.mockResolvedValueOnce(made);
    api.me.get.mockRejectedValue(failure);
    fireEvent.change(screen.getByLabelText('Nickname'), { target: { value: 'Nova' } });
    fireEvent.click(screen.getByRole('radio', { name: 'Dusk' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save profile' })));
    await flush();
    expect(api.me.get).toHaveBeenCalledTimes(2);
  }

  // [case, the failed read after the save]
  it.each<[string, ApiError]>([
    ['a 500', new ApiError(500, 'internal', 'x')],
    ['a 429', new ApiError(429, 'rate_limited', 'Slow down', undefined, 30)],
    ['no connection', unreachable()],
  ])('%s: the saved account shows everywhere, also after leaving the profile', async (_, failure) => {
    await saveWithFailedRead(failure);
    expect(screen.getByText('Profile saved. It is available on the website and in the launcher.')).toBeTruthy();
    expect([sideName(), heroName(), nickname(), heroAccent()]).toEqual(['Nova', 'Nova', 'Nova', 'violet']);
    fireEvent.keyDown(window, { key: '1', ctrlKey: true });
    await flush();
    fireEvent.keyDown(window, { key: '6', ctrlKey: true });
    await flush();
    expect([sideName(), heroName(), nickname(), heroAccent()]).toEqual(['Nova', 'Nova', 'Nova', 'violet']);
  });

  it('the next save is worked out against the saved account, which is read again a minute later', async () => {
    vi.useFakeTimers();
    await saveWithFailedRead(new ApiError(500, 'internal', 'x'));
    api.me.update.mockResolvedValueOnce({ ...made, displayName: 'Nova Next' });
    fireEvent.change(screen.getByLabelText('Nickname'), { target: { value: 'Nova Next' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save profile' })));
    await flush();
    expect(api.me.update).toHaveBeenLastCalledWith({ displayName: 'Nova Next' });
    expect([sideName(), heroAccent()]).toEqual(['Nova Next', 'violet']);

    const reads = api.me.get.mock.calls.length;
    api.me.get.mockResolvedValue({ ...made, displayName: 'Nova Web' });
    await act(async () => void vi.advanceTimersByTime(60_000));
    await flush();
    expect(api.me.get).toHaveBeenCalledTimes(reads + 1);
    expect([sideName(), heroName()]).toEqual(['Nova Web', 'Nova Web']);
    // read well, it is no longer read again
    await act(async () => void vi.advanceTimersByTime(120_000));
    expect(api.me.get).toHaveBeenCalledTimes(reads + 1);
  });

  it('a read started before the save and answered after it does not bring the old account back', async () => {
    const { result } = renderHook(() => useAccountSession({ onSignedOut: () => {}, resetPayments: () => {} }));
    await flush();
    let answerOld!: () => void;
    api.me.get.mockImplementationOnce(() => new Promise((resolve) => (answerOld = () => resolve(userFixture))));
    let read!: Promise<unknown>;
    act(() => void (read = result.current.refresh()));
    await flush();
    act(() => result.current.adoptAccount(made));
    await act(async () => {
      answerOld();
      await read;
    });
    expect(result.current.user).toBe(made);
  });
});

describe('sign-in and session', () => {
  it('stops a sign-in left open in the browser and tries once more', async () => {
    native.authStatus.mockResolvedValue(false);
    await start();
    native.signIn.mockRejectedValueOnce({ code: 'in_progress', message: 'x' }).mockResolvedValueOnce(undefined);
    native.authStatus.mockResolvedValue(true);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign in with your browser' })));
    await flush();
    expect(native.signIn).toHaveBeenCalledTimes(2);
    expect(native.cancelSignIn).toHaveBeenCalledTimes(1);
    expect(heading()).toBe('Servers');
  });

  it('stays silent on a cancelled sign-in and tells any other failure', async () => {
    native.authStatus.mockResolvedValue(false);
    await start();
    native.signIn.mockRejectedValueOnce({ code: 'cancelled', message: 'x' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign in with your browser' })));
    expect(screen.queryByRole('alert')).toBeNull();
    native.signIn.mockRejectedValueOnce({ code: 'browser', message: 'x' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign in with your browser' })));
    expect(screen.getByRole('alert').textContent).toBe("Couldn't open the browser.");
  });

  it('returns to the welcome gate with a message when the session ends', async () => {
    await start();
    native.authStatus.mockResolvedValue(false);
    await act(async () => notifySessionEnded());
    await flush();
    expect(heading()).toBe('Welcome to KELU Velka');
    expect(screen.getByRole('alert').textContent).toBe('Your session has ended. Please sign in again.');
  });

  it('keeps everything when sign-out fails, and starts over at the catalog when it works', async () => {
    api.me.get.mockRejectedValue(new ApiError(500, 'boom', 'Platform broke'));
    await start();
    expect(heading()).toBe("Couldn't load your account");
    expect(screen.getByRole('alert').textContent).toBe('Platform broke');
    fireEvent.keyDown(window, { key: '2', ctrlKey: true });
    native.signOut.mockRejectedValueOnce({ code: 'keyring', message: 'x' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign out' })));
    expect(heading()).toBe("Couldn't load your account");
    expect(screen.getAllByRole('alert').map((a) => a.textContent)).toContain(
      "Couldn't update your sign-in in the system's secure storage. Please try again.",
    );
    native.signOut.mockResolvedValueOnce(undefined);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign out' })));
    expect(heading()).toBe('Welcome to KELU Velka');
    fireEvent.click(screen.getByRole('button', { name: 'Continue without an account' }));
    expect(heading()).toBe('Servers');
    fireEvent.keyDown(window, { key: 'ArrowLeft', altKey: true });
    expect(heading()).toBe('Servers');
  });
});

describe('navigation', () => {
  it('opens the stored section, and never a server page', async () => {
    localStorage.setItem('kv_launcher_section', 'news');
    await start();
    expect(heading()).toBe('News');
    fireEvent.click(screen.getByRole('button', { name: 'Servers' }));
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Details: Alpha' }));
    expect(heading()).toBe('Loading server');
    expect(localStorage.getItem('kv_launcher_section')).toBe('catalog');
    expect(screen.getByRole('button', { name: 'Servers' }).getAttribute('aria-current')).toBe('page');
  });

  it('moves focus to the new heading after navigation', async () => {
    await start();
    fireEvent.click(screen.getByRole('button', { name: 'Settings' }));
    const h1 = screen.getByRole('heading', { level: 1 });
    expect(document.activeElement).toBe(h1);
    expect(h1.getAttribute('tabindex')).toBe('-1');
  });

  it('answers the shortcuts, but not while typing', async () => {
    await start();
    const search = screen.getByRole('searchbox');
    for (const keys of [{ ctrlKey: true }, { ctrlKey: true, shiftKey: true }, { ctrlKey: true, altKey: true }]) {
      fireEvent.keyDown(keys.shiftKey || keys.altKey ? window : search, { key: '3', ...keys });
    }
    expect(heading()).toBe('Servers');
    expect(fireEvent.keyDown(window, { key: '2', metaKey: true })).toBe(false);
    expect(heading()).toBe('News');
    fireEvent.keyDown(window, { key: '7', ctrlKey: true });
    expect(heading()).toBe('Settings');
    fireEvent.mouseUp(window, { button: 3 });
    expect(heading()).toBe('News');
    fireEvent.keyDown(window, { key: '1', ctrlKey: true });
    const field = screen.getByRole('searchbox');
    expect(fireEvent.keyDown(field, { key: 'ArrowLeft', altKey: true })).toBe(false);
    expect(heading()).toBe('News');
  });
});

describe('focus and scrolling', () => {
  it('opens every screen at its top, whatever the last one was scrolled to', async () => {
    await start();
    const scroller = document.querySelector('main .main-scroll') as HTMLElement;
    let top = 0;
    Object.defineProperty(scroller, 'scrollTop', { get: () => top, set: (value: number) => (top = value) });
    top = 900;
    fireEvent.click(screen.getByRole('button', { name: 'Settings' }));
    expect(top).toBe(0);
    expect(document.activeElement).toBe(screen.getByRole('heading', { level: 1 }));
  });

  it('brings the focus to the screen when the sign-in banner it was on goes away', async () => {
    native.authStatus.mockResolvedValue(false);
    await start();
    fireEvent.click(screen.getByRole('button', { name: 'Continue without an account' }));
    await flush();
    let cancel!: () => void;
    native.signIn.mockReturnValue(new Promise((_, reject) => (cancel = () => reject({ code: 'cancelled', message: 'x' }))));
    native.cancelSignIn.mockImplementation(async () => {
      cancel();
      return true;
    });
    await act(async () => fireEvent.click(within(document.querySelector('.side-foot') as HTMLElement).getByRole('button', { name: 'Sign in' })));
    const cancelButton = within(document.querySelector('.banners') as HTMLElement).getByRole('button', { name: 'Cancel' });
    cancelButton.focus();
    await act(async () => fireEvent.click(cancelButton));
    await flush();
    expect(document.querySelector('.banners')?.textContent).toBe('');
    expect(document.activeElement).toBe(screen.getByRole('heading', { level: 1, name: 'Servers' }));
  });

  it('puts the focus on the welcome heading after signing out', async () => {
    await start();
    fireEvent.click(screen.getByRole('button', { name: 'Settings' }));
    await flush();
    native.signOut.mockResolvedValue(undefined);
    const signOut = screen.getByRole('button', { name: 'Sign out' });
    signOut.focus();
    await act(async () => fireEvent.click(signOut));
    await flush();
    expect(heading()).toBe('Welcome to KELU Velka');
    expect(document.activeElement).toBe(screen.getByRole('heading', { level: 1 }));
  });
});

describe('a record the screen cannot draw', () => {
  it('takes down only that screen', async () => {
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    api.servers.list.mockResolvedValue([{ id: 'x', name: 'Broken', slug: 'broken' }]);
    await start();
    expect(screen.getByRole('heading', { name: "Couldn't load" })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'News' }));
    await flush();
    expect(heading()).toBe('News');
    quiet.mockRestore();
  });
});

describe('unread news', () => {
  it.each<[number, string | null]>([
    [12, '9+ new'],
    [2, '2 new'],
    [0, null],
  ])('%i unread give the news button the badge %j', async (count, badge) => {
    api.news.unread.mockResolvedValue({ count, since: '2026-01-01T00:00:00Z' });
    await start();
    expect(screen.getByRole('complementary', { name: 'KELU Velka' })).toBeTruthy();
    const news = within(screen.getByRole('navigation')).getByRole('button', { name: /^News/ });
    // named by its own text, so that the name starts with the label it shows
    expect(news.hasAttribute('aria-label')).toBe(false);
    expect(news.querySelector('.kv-badge')?.textContent ?? null).toBe(badge);
  });

  it('clears the badge once the news screen has shown the list', async () => {
    api.news.unread.mockResolvedValue({ count: 3, since: '2026-01-01T00:00:00Z' });
    await start();
    fireEvent.click(screen.getByRole('button', { name: /^News/ }));
    await flush();
    expect(api.news.markSeen).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'News' }).getAttribute('aria-current')).toBe('page');
  });
});

describe('sidebar foot', () => {
  it('shows the update card once the automatic check finds a release, with its refused install', async () => {
    vi.useFakeTimers();
    native.checkUpdate.mockResolvedValue({ configured: true, available: true, version: '1.2.0', notes: null });
    native.installUpdate.mockRejectedValue({ code: 'update_failed', message: 'x' });
    await start();
    expect(document.querySelector('.side-update')).toBeNull();
    await act(async () => void (await vi.advanceTimersByTimeAsync(5_000)));
    expect(native.installUpdate).toHaveBeenCalledTimes(1);
    const card = document.querySelector('.side-update') as HTMLElement;
    expect(card.querySelector('strong')?.textContent).toBe('Version 1.2.0 is available');
    expect(card.querySelector('.side-update-error')?.textContent).toBe(
      "The update didn't download or failed its signature check.",
    );
  });

  it("shows the account's avatar on the profile button", async () => {
    const avatar = 'data:image/webp;base64,UklGRg==';
    api.me.get.mockResolvedValue({ ...userFixture, displayName: 'Ivanka Petrenko', profileAccent: 'violet' });
    await start();
    const button = document.querySelector('.side-profile-button') as HTMLElement;
    expect(button.querySelector('.kv-avatar')?.textContent).toBe('IP');
    expect(button.querySelector('.kv-avatar')?.getAttribute('data-accent')).toBe('violet');
    api.me.get.mockResolvedValue({ ...userFixture, avatarDataUrl: avatar });
    cleanup();
    await start();
    expect(document.querySelector('.side-profile-button img')?.getAttribute('src')).toBe(avatar);
  });
});
