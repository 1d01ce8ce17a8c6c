import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UpdateCheck } from '../bridge/commands';
import { setLocale } from '../locale/localeStore';
import { shouldAutoInstall } from './shouldAutoInstall';
import { CHECK_INTERVAL_MS, FIRST_CHECK_DELAY_MS, useUpdater } from './useUpdater';

const native = vi.hoisted(() => ({ checkUpdate: vi.fn(), installUpdate: vi.fn() }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));
vi.mock('../bridge/inApp', () => ({ inApp: true }));

const found = (version: string): UpdateCheck => ({ configured: true, available: true, version, notes: null });
const upToDate: UpdateCheck = { configured: true, available: false, version: null, notes: null };
const refused = { code: 'update_failed', message: 'Оновлення не завантажилося або не пройшло перевірку підпису' };

// A promise the test settles when it wants to.
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const settle = () => act(async () => {});

describe('shouldAutoInstall', () => {
  it.each<[string, string | null, UpdateCheck, boolean]>([
    ['a new version', null, found('1.2.0'), true],
    ['a newer version than the one that failed', '1.2.0', found('1.2.1'), true],
    ['the version already installed automatically', '1.2.0', found('1.2.0'), false],
    ['nothing available', null, upToDate, false],
    ['updates not configured', null, { ...found('1.2.0'), configured: false }, false],
    ['an empty version', null, found(''), false],
    ['no version', null, { ...found('x'), version: null }, false],
  ])('%s: %s', (_, last, check, expected) => {
    expect(shouldAutoInstall(last, check)).toBe(expected);
  });
});

describe('useUpdater', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    setLocale('en');
    native.checkUpdate.mockReset();
    native.installUpdate.mockReset();
  });
  afterEach(() => vi.useRealTimers());

  it('keeps the result of a manual check made before the first automatic one', async () => {
    native.checkUpdate.mockResolvedValueOnce(found('1.2.0')).mockResolvedValueOnce(upToDate);
    const { result } = renderHook(() => useUpdater());
    await act(() => result.current.check());
    expect(result.current.info).toEqual(found('1.2.0'));
    expect(native.installUpdate).not.toHaveBeenCalled(); // a manual check never installs by itself

    await advance(FIRST_CHECK_DELAY_MS);
    expect(native.checkUpdate).toHaveBeenCalledTimes(2);
    expect(result.current.info).toEqual(found('1.2.0'));

    // the periodic check replaces it
    native.checkUpdate.mockResolvedValueOnce(upToDate);
    await advance(CHECK_INTERVAL_MS);
    expect(result.current.info).toEqual(upToDate);
  });

  it('installs a version found automatically once; a failed one is not tried again, a newer one is', async () => {
    native.checkUpdate.mockResolvedValue(found('1.2.0'));
    native.installUpdate.mockRejectedValue(refused);
    const { result } = renderHook(() => useUpdater());

    await advance(FIRST_CHECK_DELAY_MS);
    expect(native.installUpdate).toHaveBeenCalledTimes(1);
    expect(result.current.installError).toBe("The update didn't download or failed its signature check.");
    expect(result.current.installing).toBe(false);
    expect(result.current.checking).toBe(false);

    await advance(CHECK_INTERVAL_MS);
    expect(native.checkUpdate).toHaveBeenCalledTimes(2);
    expect(native.installUpdate).toHaveBeenCalledTimes(1);

    native.checkUpdate.mockResolvedValue(found('1.2.1'));
    native.installUpdate.mockReturnValue(new Promise(() => {})); // the launcher is replaced: no answer
    await advance(CHECK_INTERVAL_MS);
    expect(native.installUpdate).toHaveBeenCalledTimes(2);
    expect(result.current.info?.version).toBe('1.2.1');
    expect(result.current.installing).toBe(true);
    expect(result.current.installError).toBe('');

    // the install in flight shows checking too, and keeps every further check out
    expect(result.current.checking).toBe(true);
    await advance(CHECK_INTERVAL_MS);
    await act(() => result.current.check());
    expect(native.checkUpdate).toHaveBeenCalledTimes(3);
  });

  it('still installs by hand the version whose automatic install failed', async () => {
    native.checkUpdate.mockResolvedValue(found('1.2.0'));
    native.installUpdate.mockRejectedValueOnce(refused).mockResolvedValueOnce(undefined);
    const { result } = renderHook(() => useUpdater());
    await advance(FIRST_CHECK_DELAY_MS);
    await act(() => result.current.install());
    expect(native.installUpdate).toHaveBeenCalledTimes(2);
    expect(result.current.installError).toBe('');
    expect(result.current.installing).toBe(true);
  });

  it('refuses an install while a check runs, and a second check', async () => {
    const pending = deferred<UpdateCheck>();
    native.checkUpdate.mockReturnValue(pending.promise);
    const { result } = renderHook(() => useUpdater());
    let first!: Promise<void>;
    act(() => {
      first = result.current.check();
    });
    expect(result.current.checking).toBe(true);
    await act(() => result.current.install());
    await act(() => result.current.check());
    expect(native.installUpdate).not.toHaveBeenCalled();
    expect(native.checkUpdate).toHaveBeenCalledTimes(1);

    pending.resolve(found('1.2.0'));
    await act(() => first);
    expect(result.current.checking).toBe(false);
    native.installUpdate.mockRejectedValue(refused);
    await act(() => result.current.install());
    expect(native.installUpdate).toHaveBeenCalledTimes(1);
  });

  it('refuses checks while an install runs', async () => {
    native.checkUpdate.mockResolvedValue(found('1.2.0'));
    const { result } = renderHook(() => useUpdater());
    await act(() => result.current.check());
    native.installUpdate.mockReturnValue(new Promise(() => {}));
    act(() => void result.current.install());
    expect(result.current.installing).toBe(true);
    await act(() => result.current.check());
    await advance(FIRST_CHECK_DELAY_MS);
    expect(native.checkUpdate).toHaveBeenCalledTimes(1);
    expect(result.current.checking).toBe(false);
  });

  it('shows the failure of a manual check and clears it on the next; automatic failures stay silent', async () => {
    native.checkUpdate.mockRejectedValueOnce({ code: 'updater', message: 'x' });
    const { result } = renderHook(() => useUpdater());
    await act(() => result.current.check());
    expect(result.current.checkError).toBe("Couldn't check for updates.");

    native.checkUpdate.mockRejectedValueOnce({ code: 'updater', message: 'x' });
    await advance(FIRST_CHECK_DELAY_MS);
    expect(native.checkUpdate).toHaveBeenCalledTimes(2);
    expect(result.current.checkError).toBe("Couldn't check for updates."); // unchanged, not cleared

    native.checkUpdate.mockResolvedValueOnce(upToDate);
    await act(() => result.current.check());
    expect(result.current.checkError).toBe('');
  });

  it('ignores a reply that arrives after it unmounted, and stops its timers', async () => {
    const pending = deferred<UpdateCheck>();
    native.checkUpdate.mockReturnValue(pending.promise);
    const { result, unmount } = renderHook(() => useUpdater());
    await advance(FIRST_CHECK_DELAY_MS);
    unmount();
    pending.resolve(found('1.2.0'));
    await settle();
    expect(native.installUpdate).not.toHaveBeenCalled();
    expect(result.current.info).toBeNull();
    await advance(CHECK_INTERVAL_MS * 2);
    expect(native.checkUpdate).toHaveBeenCalledTimes(1);
  });
});
