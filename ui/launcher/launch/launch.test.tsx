import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { serverDetailFixture, serverFixture } from '../../shared/servers/serverFixture';
import type { LaunchOutcome } from '../bridge/commands';
import { setLocale } from '../locale/localeStore';
import { canQuickPlay, isPingable, isServerFull, launchEligibility, type EligibilityInput } from './eligibility';
import { LaunchPanel } from './LaunchPanel';
import { LaunchResult } from './LaunchResult';
import { PingBadge } from './PingBadge';
import { measurePing, pingStoreVersion, pingTone, storedPing } from './pingStore';
import { useLauncher, type LastLaunch } from './useLauncher';
import { usePings } from './usePings';

const native = vi.hoisted(() => ({
  ping: vi.fn<(id: string) => Promise<number | null>>(),
  launch: vi.fn<(id: string) => Promise<unknown>>(),
  detectGames: vi.fn(),
}));
vi.mock('../bridge/inApp', () => ({ inApp: true }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

beforeEach(() => {
  setLocale('en');
  native.ping.mockReset();
  native.launch.mockReset();
  native.detectGames.mockReset().mockResolvedValue({ steamFound: true, steamPath: '/s', games: [] });
});

const liveInput: EligibilityInput = {
  demo: false,
  source: 'live',
  online: true,
  stale: false,
  maintenanceActive: false,
  restricted: false,
  inApp: true,
  detection: null,
};

describe('launchEligibility', () => {
  it.each<[string, Partial<EligibilityInput>, boolean, string[]]>([
    ['a healthy live server', {}, true, []],
    ['stale and offline: only stale', { stale: true, online: false }, true, ['stale']],
    ['offline under maintenance', { online: false, maintenanceActive: true }, true, ['offline', 'maintenance']],
    ['no Steam', { detection: { steamFound: false, gameInstalled: false } }, true, ['steam']],
    ['game missing', { detection: { steamFound: true, gameInstalled: false } }, true, ['game']],
    ['game not in the detection list', { detection: { steamFound: true, gameInstalled: null } }, true, []],
    ['restricted', { restricted: true }, false, []],
    ['outside the app', { inApp: false }, false, []],
    ['a demo server', { demo: true, source: 'demo', online: false }, false, []],
    ['never checked', { source: 'none', online: false, stale: true }, false, []],
  ])('%s', (_, over, enabled, cautions) => {
    expect(launchEligibility({ ...liveInput, ...over })).toEqual({ enabled, demoted: cautions.length > 0, cautions });
  });
});

const active = { from: '2026-01-01T00:00:00Z', until: '2099-01-01T00:00:00Z', active: true, note: null, lang: 'en' } as const;

describe('quick play, full and pingable servers', () => {
  it.each<[string, Parameters<typeof serverFixture>[0], boolean, boolean]>([
    ['live and online', {}, true, true],
    ['demo', { isDemo: true }, false, false],
    ['stale', { status: { stale: true } }, false, true],
    ['offline', { status: { online: false } }, false, false],
    ['under active maintenance', { maintenance: active }, false, true],
    ['restricted', { restricted: { code: 'B1', scope: 'server', endsAt: null } }, false, true],
    ['with no restriction, written as null', { restricted: null }, true, true],
    ['without a live source', { status: { source: 'none' } }, false, false],
  ])('%s', (_, over, quick, pingable) => {
    const server = serverFixture(over);
    expect(canQuickPlay(server, true)).toBe(quick);
    expect(isPingable(server)).toBe(pingable);
  });

  it('never offers quick play outside the app', () => {
    expect(canQuickPlay(serverFixture(), false)).toBe(false);
  });

  it.each<[Parameters<typeof serverFixture>[0], boolean]>([
    [{ status: { players: 100, maxPlayers: 100 } }, true],
    [{ status: { players: 101, maxPlayers: 100 } }, true],
    [{ status: { players: 99, maxPlayers: 100 } }, false],
    [{ status: { players: null, maxPlayers: 100 } }, false],
    [{ status: { players: 100, maxPlayers: 100, stale: true } }, false],
    [{ isDemo: true, status: { players: 100, maxPlayers: 100 } }, false],
  ])('full: %j -> %s', (over, full) => {
    expect(isServerFull(serverFixture(over))).toBe(full);
  });
});

describe('pings', () => {
  it.each([
    [0, 'good'],
    [69, 'good'],
    [70, 'fair'],
    [139, 'fair'],
    [140, 'poor'],
  ])('%i ms is %s', (ms, tone) => {
    expect(pingTone(ms)).toBe(tone);
  });

  it('keeps one request per server in flight and stores when it started', async () => {
    const reply = deferred<number | null>();
    native.ping.mockReturnValue(reply.promise);
    vi.spyOn(Date, 'now').mockReturnValue(1_000);
    const first = measurePing('dedup');
    const second = measurePing('dedup');
    expect(second).toBe(first);
    expect(native.ping).toHaveBeenCalledTimes(1);
    vi.mocked(Date.now).mockReturnValue(5_000);
    reply.resolve(42);
    await expect(first).resolves.toBe(42);
    expect(storedPing('dedup')).toEqual({ ms: 42, at: 1_000 });
    // once settled, the next call measures again
    native.ping.mockResolvedValue(null);
    await expect(measurePing('dedup')).resolves.toBeNull();
    expect(native.ping).toHaveBeenCalledTimes(2);
    vi.restoreAllMocks();
  });

  // What reads many servers at once (an order by latency) must change once per round, not per result.
  it('moves its version once the last measurement in flight has ended', async () => {
    const replies = { 'n-a': deferred<number | null>(), 'n-b': deferred<number | null>() };
    native.ping.mockImplementation((id) => replies[id as keyof typeof replies].promise);
    const before = pingStoreVersion();
    const both = [measurePing('n-a'), measurePing('n-b')];
    replies['n-a'].resolve(20);
    await both[0];
    expect([pingStoreVersion(), storedPing('n-a')?.ms]).toEqual([before, 20]);
    replies['n-b'].resolve(null);
    await both[1];
    expect(pingStoreVersion()).toBe(before + 1);
  });

  it('stores a failed measurement as unknown', async () => {
    native.ping.mockRejectedValue({ code: 'ping_unknown', message: 'x' });
    await expect(measurePing('failing')).resolves.toBe('unknown');
    expect(storedPing('failing')?.ms).toBe('unknown');
  });

  it.each<[number | null | 'unknown' | undefined, string | null, string | null, string]>([
    [undefined, null, null, ''],
    ['unknown', 'none', "Couldn't measure", "Couldn't measure"],
    [null, 'none', "The server didn't answer the ping", 'no reply'],
    [42, 'good', 'Ping from your computer', '42 ms, good ping'],
    [140, 'poor', 'Ping from your computer', '140 ms, poor ping'],
  ])('badge for %j', (ms, tone, title, text) => {
    const { container } = render(<PingBadge ms={ms} />);
    const badge = container.querySelector('.ping');
    expect(badge?.getAttribute('data-tone') ?? null).toBe(tone);
    expect(badge?.getAttribute('title') ?? null).toBe(title);
    expect(container.textContent).toBe(text);
  });
});

describe('usePings', () => {
  const list = [
    serverFixture({ id: 'u-live' }),
    serverFixture({ id: 'u-demo', isDemo: true }),
    serverFixture({ id: 'u-offline', status: { online: false } }),
  ];

  function setVisibility(state: DocumentVisibilityState) {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  }

  it('measures only pingable servers, reuses fresh results across mounts and skips hidden windows', async () => {
    vi.useFakeTimers();
    setVisibility('visible');
    native.ping.mockResolvedValue(33);
    const first = renderHook(() => usePings(list));
    await act(async () => {});
    expect(native.ping.mock.calls).toEqual([['u-live']]);
    expect([...first.result.current]).toEqual([['u-live', 33]]);
    first.unmount();

    act(() => vi.advanceTimersByTime(29_000));
    const again = renderHook(() => usePings(list));
    await act(async () => {});
    expect(native.ping).toHaveBeenCalledTimes(1);
    expect(again.result.current.get('u-live')).toBe(33);

    setVisibility('hidden');
    await act(async () => void vi.advanceTimersByTime(60_000));
    expect(native.ping).toHaveBeenCalledTimes(1);
    setVisibility('visible');
    await act(async () => void document.dispatchEvent(new Event('visibilitychange')));
    expect(native.ping).toHaveBeenCalledTimes(2);
    again.unmount();
    vi.useRealTimers();
  });

  it('measures nothing while disabled', async () => {
    const { result } = renderHook(() => usePings([serverFixture({ id: 'u-off' })], false));
    await act(async () => {});
    expect(native.ping).not.toHaveBeenCalled();
    expect(result.current.size).toBe(0);
  });
});

describe('the launch lock', () => {
  it('lets only one of two hooks launch and frees both when it ends', async () => {
    const reply = deferred<LaunchOutcome>();
    native.launch.mockReturnValue(reply.promise);
    const a = renderHook(() => useLauncher());
    const b = renderHook(() => useLauncher());
    const first = serverFixture({ id: 'first', name: 'First' });
    act(() => void a.result.current.launch(first));
    act(() => void b.result.current.launch(serverFixture({ id: 'second' })));
    expect(native.launch).toHaveBeenCalledTimes(1);
    expect(native.launch).toHaveBeenCalledWith('first');
    expect([a.result.current.busyId, a.result.current.globallyBusy]).toEqual(['first', true]);
    expect([b.result.current.busyId, b.result.current.globallyBusy]).toEqual([null, true]);
    await act(async () => reply.resolve({ outcome: 'launchRequested', address: '1.2.3.4:28015' }));
    expect(a.result.current).toMatchObject({
      busyId: null,
      globallyBusy: false,
      last: { server: first, result: { outcome: 'launchRequested' }, err: '' },
    });
    expect(b.result.current).toMatchObject({ globallyBusy: false, last: null });
  });

  it('keeps the native error text and releases the lock after a rejection', async () => {
    native.launch.mockRejectedValue({ code: 'open_failed', message: 'Не вдалося' });
    const { result } = renderHook(() => useLauncher());
    await act(() => result.current.launch(serverFixture()));
    expect(result.current.last).toMatchObject({ result: null, err: "Steam didn't open. Start Steam and try again." });
    expect(result.current.globallyBusy).toBe(false);
    act(() => result.current.clear());
    expect(result.current.last).toBeNull();
  });
});

describe('LaunchResult', () => {
  const server = serverFixture({ name: 'Main', gameId: 'cs2' });
  it.each<[LastLaunch['result'], string, boolean, string]>([
    [null, 'boom', true, '“Main”: boom'],
    [{ outcome: 'launchRequested', address: 'h:1' }, '', true, '“Main”: launch request sent to Steam.'],
    [{ outcome: 'launchRequested', address: 'h:1' }, '', false, 'Launch request sent to Steam.'],
    [{ outcome: 'clientMissing', address: 'h:1', missing: 'game' }, '', true, '“Main”: CS2 is not installed.'],
    [{ outcome: 'clientMissing', address: 'h:1', missing: 'steam' }, '', false, 'Steam is not installed.'],
    [{ outcome: 'manual', address: 'h:1', note: 'Connect by hand' }, '', true, '“Main”: address h:1'],
  ])('%j (named %s)', (result, err, named, start) => {
    const { container } = render(<LaunchResult last={{ server, result, err }} named={named} />);
    expect(container.textContent!.startsWith(start)).toBe(true);
  });
});

const detail = serverDetailFixture;

const signedOut = { me: null };
const playButton = () => screen.getByRole('button', { name: /^(Play|Try anyway)$/ }) as HTMLButtonElement;

describe('LaunchPanel', () => {
  it('refuses a restricted server and shows the ban', async () => {
    native.ping.mockResolvedValue(20);
    render(<LaunchPanel srv={detail({ id: 'p1', restricted: { code: 'R-1', scope: 'server', endsAt: null } })} session={signedOut} />);
    await act(async () => {});
    expect(playButton().disabled).toBe(true);
    expect(playButton().textContent).toBe('Play');
    expect(screen.getByText(/ban code R-1/)).toBeTruthy();
  });

  it('explains a demo server without cautions or detection', () => {
    render(<LaunchPanel srv={detail({ isDemo: true, status: { source: 'demo' } })} session={signedOut} />);
    expect(playButton().disabled).toBe(true);
    expect(screen.getByText(/demo entry/i)).toBeTruthy();
    expect(document.querySelector('.kv-notice-warning')).toBeNull();
    expect(native.detectGames).not.toHaveBeenCalled();
  });

  it('warns about a full server but still lets it launch', async () => {
    native.ping.mockResolvedValue(20);
    native.detectGames.mockResolvedValue({ steamFound: true, steamPath: '/s', games: [{ gameId: 'rust', appId: 1, installed: true, path: '/r' }] });
    render(<LaunchPanel srv={detail({ id: 'p2', status: { players: 100, maxPlayers: 100 } })} session={signedOut} />);
    await act(async () => {});
    expect(screen.getByText(/The server is full/)).toBeTruthy();
    expect(playButton().disabled).toBe(false);
    expect(screen.getByRole('list', { name: 'Ready to play' }).textContent).toContain('Rustinstalled');
  });

  it('never asks detection for a Minecraft server, and offers a stale one as a try', async () => {
    native.ping.mockResolvedValue(20);
    render(<LaunchPanel srv={detail({ id: 'p3', gameId: 'minecraft', status: { stale: true } })} session={signedOut} />);
    await act(async () => {});
    expect(native.detectGames).not.toHaveBeenCalled();
    expect(playButton().textContent).toBe('Try anyway');
    expect(playButton().className).toContain('kv-btn-secondary');
    expect(playButton().getAttribute('aria-describedby')).toBeTruthy();
  });

  it('asks detection again when the window regains focus and shows the missing game', async () => {
    native.ping.mockResolvedValue(20);
    native.detectGames.mockResolvedValue({ steamFound: true, steamPath: '/s', games: [{ gameId: 'rust', appId: 1, installed: false, path: null }] });
    render(<LaunchPanel srv={detail({ id: 'p4' })} session={signedOut} />);
    await act(async () => {});
    expect(screen.getByText(/Rust wasn't found on this computer/)).toBeTruthy();
    await act(async () => void window.dispatchEvent(new Event('focus')));
    expect(native.detectGames).toHaveBeenCalledTimes(2);
  });

  it('copies the address and confirms it for a moment', async () => {
    vi.useFakeTimers();
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    native.ping.mockResolvedValue(20);
    render(<LaunchPanel srv={detail({ id: 'p5', address: '10.0.0.1:28015' })} session={signedOut} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Copy' })));
    expect(writeText).toHaveBeenCalledWith('10.0.0.1:28015');
    expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(1_500));
    expect(screen.getByRole('button', { name: 'Copy' })).toBeTruthy();
    vi.useRealTimers();
  });
});
