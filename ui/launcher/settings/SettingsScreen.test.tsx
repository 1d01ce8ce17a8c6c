import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { DiagnosticsReport, GameDetection, UpdateCheck } from '../bridge/commands';
import { currentLocale, setLocale } from '../locale/localeStore';
import { idleUpdater, sessionFixture } from '../root/sessionFixture';
import type { UiSession, UpdaterState } from '../session/UiSession';
import { SettingsScreen } from './SettingsScreen';

const native = vi.hoisted(() => ({
  detectGames: vi.fn(),
  appInfo: vi.fn(),
  diagnostics: vi.fn(),
  openSite: vi.fn(),
}));
vi.mock('../bridge/bridge', () => ({ bridge: native }));
vi.mock('../bridge/inApp', () => ({ inApp: true }));

const detection: GameDetection = {
  steamFound: true,
  steamPath: '/home/ivanka/.steam/steam',
  games: [
    { gameId: 'rust', appId: 252490, installed: true, path: '/home/ivanka/.steam/steam/steamapps/common/Rust' },
    { gameId: 'cs2', appId: 730, installed: false, path: null },
    { gameId: 'minecraft', appId: null, installed: false, path: null },
  ],
};
const report: DiagnosticsReport = {
  version: '0.1.3',
  os: 'linux',
  arch: 'x86_64',
  apiUrl: 'http://127.0.0.1:1',
  apiReachable: true,
  apiLatencyMs: 4,
  signedIn: true,
  secureStoreAvailable: true,
  updatesConfigured: false,
  detection,
};

const flush = () => act(async () => {});
const card = (heading: string) => screen.getByRole('heading', { name: heading }).closest('section') as HTMLElement;
const rows = (section: HTMLElement) =>
  [...section.querySelectorAll('dt')].map((dt) => `${dt.textContent}: ${dt.nextElementSibling?.textContent}`);

async function renderSettings(session: UiSession = sessionFixture()) {
  const view = render(<SettingsScreen session={session} />);
  await flush();
  return view;
}

beforeEach(() => {
  setLocale('en');
  localStorage.clear();
  native.detectGames.mockReset().mockResolvedValue(detection);
  native.appInfo.mockReset().mockResolvedValue({ version: '0.1.3' });
  native.diagnostics.mockReset().mockResolvedValue(report);
  native.openSite.mockReset().mockResolvedValue(undefined);
});

describe('SettingsScreen', () => {
  it('lists Steam and the detected games, and detects again on request', async () => {
    await renderSettings();
    const games = card('Games on this computer');
    expect(rows(games)).toEqual(['Steam: found', 'Rust: installed', 'CS2: not installed', 'Minecraft: not installed']);
    expect(within(games).getByText('found').getAttribute('title')).toBe('/home/ivanka/.steam/steam');
    native.detectGames.mockResolvedValue({ steamFound: false, steamPath: null, games: [] });
    fireEvent.click(within(games).getByRole('button', { name: 'Check again' }));
    await flush();
    expect(rows(games)).toEqual(['Steam: not found']);
  });

  it('shows the diagnostics report', async () => {
    await renderSettings();
    expect(rows(card('Diagnostics'))).toEqual([
      'System: linux x86_64',
      'KELU Velka server: reachable (4 ms)',
      'Secure storage: available',
      'Sign-in: signed in',
    ]);
    native.diagnostics.mockResolvedValue({ ...report, apiReachable: false, signedIn: false, secureStoreAvailable: false });
    fireEvent.click(screen.getByRole('button', { name: 'Run again' }));
    await flush();
    expect(rows(card('Diagnostics')).slice(1)).toEqual([
      'KELU Velka server: unreachable',
      'Secure storage: unavailable',
      'Sign-in: not signed in',
    ]);
  });

  it.each<[string, Partial<UiSession>, string[]]>([
    ['signed in', {}, ['Account security', 'Sign out']],
    ['a token without account data', { me: null }, ['Try again', 'Sign out']],
    ['signed out', { me: null, hasToken: false }, ['Sign in with your browser']],
  ])('offers the account actions when %s', async (_, over, buttons) => {
    const signOut = vi.fn(async () => {});
    await renderSettings(sessionFixture({ signOut, ...over }));
    const account = card('Account');
    expect(within(account).getAllByRole('button').map((button) => button.textContent)).toEqual(buttons);
    if (buttons.includes('Sign out')) {
      fireEvent.click(within(account).getByRole('button', { name: 'Sign out' }));
      expect(signOut).toHaveBeenCalledTimes(1);
    }
  });

  it('switches the language at once', async () => {
    await renderSettings();
    fireEvent.change(screen.getByRole('combobox'), { target: { value: 'es' } });
    expect(currentLocale()).toBe('es');
    expect(screen.getByRole('heading', { level: 1 }).textContent).not.toBe('Settings');
    await flush();
    expect(native.detectGames).toHaveBeenCalledTimes(2); // the resources load again in the new language
  });

  it('opens the privacy and terms pages through the launcher', async () => {
    await renderSettings();
    for (const [name, path] of [
      ['Privacy policy', '/privacy'],
      ['Terms of service', '/terms'],
    ]) {
      const link = screen.getByRole('link', { name });
      const click = new MouseEvent('click', { bubbles: true, cancelable: true });
      link.dispatchEvent(click);
      expect(click.defaultPrevented).toBe(true);
      expect(native.openSite).toHaveBeenLastCalledWith(path);
    }
  });
});

describe('the updates card', () => {
  const updater = (over: Partial<UpdaterState>): UpdaterState => ({ ...idleUpdater, ...over });
  const found = (version: string): UpdateCheck => ({ configured: true, available: true, version, notes: null });

  async function updates(state: UpdaterState) {
    await renderSettings(sessionFixture({ updater: state }));
    return card('Updates');
  }

  it.each<[string, UpdaterState, string[]]>([
    ['before any check', updater({}), []],
    ['not configured', updater({ info: { configured: false, available: false, version: null, notes: null } }), ["Updates aren't set up in this build."]],
    ['up to date', updater({ info: { configured: true, available: false, version: null, notes: null } }), ['You have the latest version.']],
    [
      'an update and a failed install',
      updater({ info: found('1.2.0'), installError: 'Install failed.', checkError: 'Check failed.' }),
      [
        "Version 1.2.0 is available. The update is checked against the KELU Velka signature before it's installed.",
        'Check failed.',
        'Install failed.',
      ],
    ],
  ])('%s', async (_, state, notices) => {
    const section = await updates(state);
    expect(within(section).getByText('Version 0.1.3')).toBeTruthy();
    expect([...section.querySelectorAll('.kv-notice')].map((notice) => notice.textContent)).toEqual(notices);
  });

  it('offers Install only when an update is available, and not while a check runs', async () => {
    const install = vi.fn(async () => {});
    const check = vi.fn(async () => {});
    let section = await updates(updater({ info: found('1.2.0'), checking: true, install, check }));
    const installButton = within(section).getByRole('button', { name: 'Install and restart' }) as HTMLButtonElement;
    expect(installButton.disabled).toBe(true);
    fireEvent.click(installButton);
    expect(install).not.toHaveBeenCalled();

    cleanup();
    section = await updates(updater({ info: found('1.2.0'), installing: true, check }));
    const checkButton = within(section).getByRole('button', { name: 'Check for updates' }) as HTMLButtonElement;
    expect(checkButton.disabled).toBe(true);
  });
});
