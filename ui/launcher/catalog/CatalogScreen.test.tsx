import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { useRef, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import type { ServerListItem } from '../../shared/contract/servers';
import { serverFixture } from '../../shared/servers/serverFixture';
import { setLocale } from '../locale/localeStore';
import { clientReplying } from '../bridge/checkedReplyFixture';
import { sessionFixture } from '../root/sessionFixture';
import { useFocusRescue } from '../root/useFocusRescue';
import type { UiSession } from '../session/UiSession';
import { writeCatalogCache } from './catalogCache';
import { initialCatalogFilters, type CatalogFilters } from './catalogFilters';
import { CatalogScreen } from './CatalogScreen';
import { FavoritesScreen } from './FavoritesScreen';

const api = vi.hoisted(() => ({
  servers: { list: vi.fn() },
  me: { launches: vi.fn(), favorites: vi.fn(), addFavorite: vi.fn(), removeFavorite: vi.fn() },
}));
const native = vi.hoisted(() => ({ ping: vi.fn(), launch: vi.fn(), openSite: vi.fn() }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));
vi.mock('../bridge/inApp', () => ({ inApp: true }));
// What each ping result makes React draw again: the cards, and the latency figures with what they showed.
const drawn = vi.hoisted(() => ({ cards: [] as string[], figures: [] as unknown[] }));
vi.mock('../../shared/servers/ServerCard', async (load) => {
  const actual = await load<typeof import('../../shared/servers/ServerCard')>();
  return {
    ...actual,
    ServerCard: (props: Parameters<typeof actual.ServerCard>[0]) => {
      drawn.cards.push(props.server.id);
      return actual.ServerCard(props);
    },
  };
});
vi.mock('../launch/PingBadge', async (load) => {
  const actual = await load<typeof import('../launch/PingBadge')>();
  return {
    ...actual,
    PingBadge: (props: Parameters<typeof actual.PingBadge>[0]) => {
      drawn.figures.push(props.ms);
      return actual.PingBadge(props);
    },
  };
});

const flush = () => act(async () => {});

const servers = [
  serverFixture({ id: 'a', slug: 'alpha', name: 'Alpha' }),
  serverFixture({ id: 'b', slug: 'beta', name: 'Beta' }),
  serverFixture({ id: 'c', slug: 'demo', name: 'Demo one', isDemo: true, status: { source: 'demo' } }),
  serverFixture({ id: 'd', slug: 'old', name: 'Stale one', status: { stale: true } }),
];

function Harness({ session, initial = initialCatalogFilters }: { session: UiSession; initial?: CatalogFilters }) {
  const [filters, setFilters] = useState(initial);
  return <CatalogScreen session={session} filters={filters} setFilters={setFilters} />;
}

beforeEach(() => {
  setLocale('en');
  localStorage.clear();
  for (const fn of [...Object.values(api.me), api.servers.list, ...Object.values(native)]) fn.mockReset();
  api.servers.list.mockResolvedValue(servers);
  api.me.launches.mockResolvedValue([]);
  native.ping.mockResolvedValue(30);
});
afterEach(() => vi.useRealTimers());

const search = () => screen.getByRole('searchbox') as HTMLInputElement;
const queries = () => api.servers.list.mock.calls.map(([query]) => query);

describe('search', () => {
  it('asks the platform once the typing pauses for 300 ms, with the trimmed text', async () => {
    vi.useFakeTimers();
    render(<Harness session={sessionFixture()} />);
    await flush();
    for (const text of ['r', 'ru', 'rus ']) {
      fireEvent.change(search(), { target: { value: text } });
      act(() => vi.advanceTimersByTime(200));
    }
    await flush();
    expect(queries()).toEqual([{ game: '', q: '', sort: 'recommended' }]);
    act(() => vi.advanceTimersByTime(100));
    await flush();
    expect(queries()).toEqual([
      { game: '', q: '', sort: 'recommended' },
      { game: '', q: 'rus', sort: 'recommended' },
    ]);
  });

  it('keeps 64 characters, clears on Escape only when there is text, and resets the filters', async () => {
    render(<Harness session={sessionFixture()} />);
    await flush();
    fireEvent.change(search(), { target: { value: 'x'.repeat(70) } });
    expect(search().value).toHaveLength(64);
    expect(fireEvent.keyDown(search(), { key: 'Escape' })).toBe(false);
    expect(search().value).toBe('');
    expect(fireEvent.keyDown(search(), { key: 'Escape' })).toBe(true);

    fireEvent.click(screen.getByRole('button', { name: 'CS2' }));
    fireEvent.change(screen.getByRole('combobox', { name: 'Sort servers' }), { target: { value: 'name' } });
    fireEvent.click(screen.getByRole('button', { name: 'Reset filters' }));
    expect(screen.getByRole('button', { name: 'All games' }).getAttribute('aria-pressed')).toBe('true');
    expect((screen.getByRole('combobox', { name: 'Sort servers' }) as HTMLSelectElement).value).toBe('recommended');
    expect(document.activeElement).toBe(search());
    expect(screen.queryByRole('button', { name: 'Reset filters' })).toBeNull();
  });

  it('moves to the search field on Ctrl+F even from another text field', async () => {
    render(
      <>
        <input aria-label="elsewhere" />
        <Harness session={sessionFixture()} />
      </>,
    );
    await flush();
    const other = screen.getByRole('textbox', { name: 'elsewhere' });
    other.focus();
    expect(fireEvent.keyDown(other, { key: 'F', ctrlKey: true, shiftKey: true })).toBe(false);
    expect(document.activeElement).toBe(search());
  });
});

describe('cards', () => {
  it('offers Play only where nothing calls for a caution', async () => {
    render(<Harness session={sessionFixture()} />);
    await flush();
    const card = (name: string) => within(screen.getByText(name).closest('article')!);
    expect(card('Alpha').getByRole('button', { name: 'Play: Alpha' })).toBeTruthy();
    expect(card('Demo one').queryByRole('button', { name: /Play/ })).toBeNull();
    expect(card('Demo one').getByRole('button', { name: 'Details' })).toBeTruthy();
    expect(card('Stale one').queryByRole('button', { name: /Play/ })).toBeNull();
    expect(card('Stale one').getByRole('button', { name: 'Details: Stale one' })).toBeTruthy();
    expect(screen.getByText('Servers: 4')).toBeTruthy();
    expect(screen.getByText('Demo entries')).toBeTruthy();
  });

  it('launches once for two quick clicks and lets the success toast go after 12 s', async () => {
    vi.useFakeTimers();
    let answer!: (value: unknown) => void;
    native.launch.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    render(<Harness session={sessionFixture()} />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Play: Alpha' }));
    fireEvent.click(screen.getByRole('button', { name: 'Play: Beta' }));
    expect(native.launch.mock.calls).toEqual([['a']]);
    expect((screen.getByRole('button', { name: 'Play: Beta' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => answer({ outcome: 'launchRequested', address: '10.0.0.1:28015' }));
    expect(document.querySelector('.launch-toast')!.textContent).toContain('“Alpha”: launch request sent to Steam.');
    act(() => vi.advanceTimersByTime(11_999));
    expect(document.querySelector('.launch-toast')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(document.querySelector('.launch-toast')).toBeNull();
  });

  it('keeps a failed launch on screen until closed', async () => {
    vi.useFakeTimers();
    native.launch.mockRejectedValue({ code: 'open_failed', message: 'x' });
    render(<Harness session={sessionFixture()} />);
    await flush();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Play: Alpha' })));
    act(() => vi.advanceTimersByTime(60_000));
    const toast = document.querySelector('.launch-toast') as HTMLElement;
    expect(toast.textContent).toContain("Steam didn't open");
    fireEvent.click(within(toast).getByRole('button', { name: 'Close' }));
    expect(document.querySelector('.launch-toast')).toBeNull();
  });

  it('sends one favourite request per server and reports a failure by name', async () => {
    let fail!: (reason: unknown) => void;
    api.me.addFavorite.mockReturnValue(new Promise((_, reject) => (fail = reject)));
    render(<Harness session={sessionFixture()} />);
    await flush();
    const heart = within(screen.getByText('Alpha').closest('article')!).getByRole('button', { name: 'Add to favorites' });
    fireEvent.click(heart);
    fireEvent.click(heart);
    expect(api.me.addFavorite).toHaveBeenCalledTimes(1);
    await act(async () => fail(new ApiError(409, 'conflict', 'Try later')));
    expect(screen.getByRole('alert').textContent).toContain('Alpha');
    expect(screen.getByRole('alert').textContent).toContain('Try later');
    expect(api.servers.list).toHaveBeenCalledTimes(1);
  });

  // The platform may have made the change before the reply was lost: the list is read again, and the error
  // stays only while the heart still differs from what was asked.
  describe.each<[string, ApiError]>([
    ['the connection dropped', new ApiError(0, 'network', 'x')],
    ['the reply could not be read', new ApiError(400, 'bad_response', 'x')],
    ['the gateway failed', new ApiError(502, 'http_error', 'x')],
  ])('after a favourite request where %s', (_, failure) => {
    it.each<[string, boolean]>([
      ['fills the heart once the platform had added it', true],
      ['leaves the heart empty and names the server when the platform had not', false],
    ])('%s', async (_, added) => {
      api.me.addFavorite.mockRejectedValue(failure);
      render(<Harness session={sessionFixture()} />);
      await flush();
      api.servers.list.mockResolvedValue(servers.map((s) => ({ ...s, favorite: added && s.id === 'a' })));
      const card = within(screen.getByText('Alpha').closest('article')!);
      await act(async () => fireEvent.click(card.getByRole('button', { name: 'Add to favorites' })));
      await flush();
      expect(api.servers.list).toHaveBeenCalledTimes(2);
      expect(card.getByRole('button', { name: added ? 'Remove from favorites' : 'Add to favorites' })).toBeTruthy();
      expect(screen.queryByRole('alert')?.textContent ?? '').toMatch(added ? /^$/ : /^Couldn't .*Alpha/);
    });
  });

  it('starts sign-in instead of a favourite request without an account', async () => {
    const signIn = vi.fn(async () => {});
    render(<Harness session={sessionFixture({ me: null, hasToken: false, signIn })} />);
    await flush();
    fireEvent.click(within(screen.getByText('Alpha').closest('article')!).getByRole('button', { name: 'Add to favorites' }));
    expect(signIn).toHaveBeenCalledTimes(1);
    expect(api.me.addFavorite).not.toHaveBeenCalled();
  });
});

// Through the client's own checks: what the contract allows is drawn.
describe('replies the contract allows', () => {
  it('draws recently played from launches with a null detail and a numeric time', async () => {
    const launch = { serverId: 'a', serverSlug: 'alpha', serverName: 'Alpha', outcome: 'launch_requested' };
    api.me.launches.mockImplementation(() =>
      clientReplying([{ ...launch, detail: null, at: 1_767_000_000 }, { ...launch, serverId: 'b', serverName: 'Beta', detail: null }]).me.launches(),
    );
    render(<Harness session={sessionFixture()} />);
    await flush();
    const row = document.querySelector('.recent') as HTMLElement;
    expect(within(row).getAllByRole('button').map((b) => b.textContent)).toEqual(['Alpha', 'Beta']);
  });

  it('reads a favourite mark and a restriction written as null as absent', async () => {
    const reply = [{ ...servers[0], favorite: null, restricted: null }];
    api.servers.list.mockImplementation(() => clientReplying(reply).servers.list());
    render(<Harness session={sessionFixture()} />);
    await flush();
    const card = within(screen.getByText('Alpha').closest('article')!);
    expect(card.getByRole('button', { name: 'Add to favorites' }).getAttribute('aria-pressed')).toBe('false');
    expect(card.getByRole('button', { name: 'Play: Alpha' })).toBeTruthy();
  });
});

describe('the saved copy', () => {
  const unavailable = new ApiError(503, 'unavailable', 'Down');

  it.each<[string, CatalogFilters, boolean]>([
    ['recommended', initialCatalogFilters, true],
    ['ping', { ...initialCatalogFilters, sort: 'ping' }, false],
    ['a game chosen', { ...initialCatalogFilters, game: 'rust' }, false],
  ])('offline with %s: shown %s', async (_, initial, shown) => {
    writeCatalogCache('en', [serverFixture({ name: 'Saved server' })], new Date());
    api.servers.list.mockRejectedValue(unavailable);
    render(<Harness session={sessionFixture()} initial={initial} />);
    await flush();
    expect(screen.queryByText('Saved server') !== null).toBe(shown);
    expect(screen.queryByText('No connection') !== null).toBe(shown);
    expect(screen.queryByRole('button', { name: /Play/ })).toBeNull();
  });

  // A reload clears the error while it runs: the copy must not give way to the skeleton meanwhile.
  it('stays on show through a reload while offline, until data arrives', async () => {
    writeCatalogCache('en', [serverFixture({ name: 'Saved server' })], new Date());
    api.servers.list.mockRejectedValue(unavailable);
    render(<Harness session={sessionFixture()} />);
    await flush();
    expect(screen.getByText('Saved server')).toBeTruthy();

    let answer!: (list: ServerListItem[]) => void;
    api.servers.list.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Refresh' })));
    expect(api.servers.list).toHaveBeenCalledTimes(2);
    expect(screen.getByText('Saved server')).toBeTruthy();
    expect(screen.getByText('No connection')).toBeTruthy();

    await act(async () => answer(servers));
    expect(screen.queryByText('Saved server')).toBeNull();
    expect(screen.getByText('Alpha')).toBeTruthy();
  });

  // null or an object where the list belongs is no empty catalog: it is an invalid response, and the copy
  // of the last good list stays; so does a list none of whose entries is a server record.
  it.each<[string, unknown]>([
    ['null', null],
    ['an object', { servers: [] }],
    ['servers in an unknown region', [{ ...serverFixture({ id: 'x' }), region: 'mars' }]],
    ['wrong-typed servers', [{ ...serverFixture({ id: 'x' }), status: { online: 'yes' } }]],
  ])('treats %s in place of the list as an invalid response and keeps the copy', async (_, reply) => {
    writeCatalogCache('en', [serverFixture({ id: 'kept', name: 'Saved server' })], new Date());
    api.servers.list.mockImplementation(() => clientReplying(reply).servers.list());
    render(<Harness session={sessionFixture()} />);
    await flush();
    expect(screen.getByRole('heading', { name: "Couldn't load" })).toBeTruthy();
    expect(screen.getByText('The KELU Velka server returned an invalid response.')).toBeTruthy();
    expect(screen.queryByText('No servers found')).toBeNull();
    const copy = JSON.parse(localStorage.getItem('kv_launcher_catalog_en')!) as { list: ServerListItem[] };
    expect(copy.list.map((s) => s.id)).toEqual(['kept']);
  });

  it('leaves out a server in an unknown region, shows the rest and keeps only them', async () => {
    const reply = [servers[0], { ...servers[1], region: 'mars' }];
    api.servers.list.mockImplementation(() => clientReplying(reply).servers.list());
    render(<Harness session={sessionFixture()} />);
    await flush();
    expect(screen.getByText('Alpha')).toBeTruthy();
    expect(screen.queryByText('Beta')).toBeNull();
    const copy = JSON.parse(localStorage.getItem('kv_launcher_catalog_en')!) as { list: ServerListItem[] };
    expect(copy.list.map((s) => s.id)).toEqual(['a']);
  });

  it('keeps the cards on screen with the stale warning when a refresh is wrong-typed', async () => {
    render(<Harness session={sessionFixture()} />);
    await flush();
    api.servers.list.mockImplementation(() => clientReplying([{ ...servers[0], name: 5 }]).servers.list());
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Refresh' })));
    await flush();
    expect(screen.getByText('Alpha')).toBeTruthy();
    expect(screen.getByText("Couldn't refresh: showing the last data received.")).toBeTruthy();
    expect(screen.queryByText('The KELU Velka server returned an invalid response.')).toBeNull();
  });

  it('is written by good unfiltered loads, also while sorted by ping', async () => {
    render(<Harness session={sessionFixture()} initial={{ ...initialCatalogFilters, sort: 'ping' }} />);
    await flush();
    const copy = JSON.parse(localStorage.getItem('kv_launcher_catalog_en')!) as { list: ServerListItem[] };
    expect(copy.list.map((s) => s.id)).toEqual(['a', 'b', 'c', 'd']);
  });
});

describe('ping results', () => {
  // ids of their own in each case: the page's ping store keeps what earlier cases measured
  function answeringOnCall(prefix: string) {
    const answers: Record<string, (ms: number | null) => void> = {};
    native.ping.mockImplementation((id: string) => new Promise((resolve) => (answers[id] = resolve)));
    api.servers.list.mockResolvedValue(servers.map((server) => ({ ...server, id: `${prefix}${server.id}` })));
    return answers;
  }
  const order = () => Array.from(document.querySelectorAll('.kv-server-title')).map((a) => a.textContent);
  const figures = () => Array.from(document.querySelectorAll('.ping')).map((badge) => badge.textContent);

  it('redraws the latency figure of the server measured and nothing else', async () => {
    const answers = answeringOnCall('f');
    render(<Harness session={sessionFixture()} />);
    await flush();
    drawn.cards = [];
    drawn.figures = [];
    await act(async () => answers.fb(12));
    expect(drawn.figures).toEqual([12]);
    expect(drawn.cards).toEqual([]);
    await act(async () => answers.fa(null));
    expect(drawn.figures).toEqual([12, null]);
    expect(drawn.cards).toEqual([]);
    expect(figures()).toEqual(['no reply', '12 ms, good ping']);
    await act(async () => answers.fd(40));
  });

  it('shows no figure for a server that can no longer be pinged, whatever it measured before', async () => {
    const answers = answeringOnCall('g');
    render(<Harness session={sessionFixture()} />);
    await flush();
    await act(async () => {
      answers.ga(12);
      answers.gb(14);
      answers.gd(16);
    });
    expect(figures()).toHaveLength(3);
    const offline = servers.map((s) => ({ ...s, id: `g${s.id}`, status: { ...s.status, online: false } }));
    api.servers.list.mockResolvedValue(offline);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Refresh' })));
    await flush();
    expect(figures()).toEqual([]);
  });

  it('keeps the platform order until every pingable server has answered', async () => {
    const answers = answeringOnCall('p');
    render(<Harness session={sessionFixture()} initial={{ ...initialCatalogFilters, sort: 'ping' }} />);
    await flush();
    expect(order()).toEqual(['Alpha', 'Beta', 'Demo one', 'Stale one']);
    await act(async () => answers.pb(12));
    await act(async () => answers.pa(80));
    expect(order()).toEqual(['Alpha', 'Beta', 'Demo one', 'Stale one']);
    await act(async () => answers.pd(null));
    expect(order()).toEqual(['Beta', 'Alpha', 'Stale one', 'Demo one']);
  });

  it('moves the cards once per round of measurements, when its last result is in', async () => {
    vi.useFakeTimers();
    const answers = answeringOnCall('r');
    render(<Harness session={sessionFixture()} initial={{ ...initialCatalogFilters, sort: 'ping' }} />);
    await flush();
    await act(async () => {
      answers.ra(10);
      answers.rb(20);
      answers.rd(30);
    });
    expect(order()).toEqual(['Alpha', 'Beta', 'Stale one', 'Demo one']);

    // the next round: each result alone would reorder the cards
    await act(async () => void vi.advanceTimersByTime(60_000));
    expect(native.ping).toHaveBeenCalledTimes(6);
    await act(async () => answers.rd(5));
    expect(order()).toEqual(['Alpha', 'Beta', 'Stale one', 'Demo one']);
    await act(async () => answers.rb(7));
    expect(order()).toEqual(['Alpha', 'Beta', 'Stale one', 'Demo one']);
    // the figures follow each result all the same
    expect(figures()).toEqual(['10 ms, good ping', '7 ms, good ping', '5 ms, good ping']);
    await act(async () => answers.ra(9));
    expect(order()).toEqual(['Stale one', 'Beta', 'Alpha', 'Demo one']);
  });
});

describe('FavoritesScreen', () => {
  it.each<[string, unknown]>([
    ['null', null],
    ['an object', { favorites: [] }],
  ])('treats %s in place of the list as an invalid response, not as no favourites', async (_, reply) => {
    api.me.favorites.mockImplementation(() => clientReplying(reply).me.favorites());
    render(<FavoritesScreen session={sessionFixture()} />);
    await flush();
    expect(screen.getByText('The KELU Velka server returned an invalid response.')).toBeTruthy();
    expect(screen.queryByText('No favorites yet')).toBeNull();
  });

  it('reads the list again after a removal whose reply was lost, and drops the card the platform removed', async () => {
    api.me.favorites.mockResolvedValue([serverFixture({ id: 'a', name: 'Alpha' }), serverFixture({ id: 'b', name: 'Beta' })]);
    api.me.removeFavorite.mockRejectedValue(new ApiError(0, 'network', 'x'));
    render(<FavoritesScreen session={sessionFixture()} />);
    await flush();
    api.me.favorites.mockResolvedValue([serverFixture({ id: 'b', name: 'Beta' })]);
    const heart = within(screen.getByText('Alpha').closest('article')!).getByRole('button', { name: 'Remove from favorites' });
    await act(async () => fireEvent.click(heart));
    await flush();
    expect(api.me.favorites).toHaveBeenCalledTimes(2);
    expect(screen.queryByText('Alpha')).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('Beta')).toBeTruthy();
  });

  it('drops a removed favourite at once, without a reload', async () => {
    api.me.favorites.mockResolvedValue([serverFixture({ id: 'a', name: 'Alpha' }), serverFixture({ id: 'b', name: 'Beta' })]);
    api.me.removeFavorite.mockResolvedValue(null);
    render(<FavoritesScreen session={sessionFixture()} />);
    await flush();
    const heart = within(screen.getByText('Alpha').closest('article')!).getByRole('button', { name: 'Remove from favorites' });
    await act(async () => fireEvent.click(heart));
    expect(api.me.removeFavorite).toHaveBeenCalledWith('a');
    expect(screen.queryByText('Alpha')).toBeNull();
    expect(screen.getByText('Beta')).toBeTruthy();
    expect(api.me.favorites).toHaveBeenCalledTimes(1);
  });

  it('leaves the focus on the next card\'s heart when one is removed, and on the list once it is empty', async () => {
    function Screen() {
      const main = useRef<HTMLElement>(null);
      useFocusRescue(main);
      return (
        <main ref={main}>
          <FavoritesScreen session={sessionFixture()} />
        </main>
      );
    }
    api.me.favorites.mockResolvedValue([serverFixture({ id: 'a', name: 'Alpha' }), serverFixture({ id: 'b', name: 'Beta' })]);
    api.me.removeFavorite.mockResolvedValue(null);
    render(<Screen />);
    await flush();
    const heart = (name: string) =>
      within(screen.getByText(name).closest('article')!).getByRole('button', { name: 'Remove from favorites' });
    heart('Alpha').focus();
    await act(async () => fireEvent.click(heart('Alpha')));
    await flush();
    expect(document.activeElement).toBe(heart('Beta'));
    await act(async () => fireEvent.click(heart('Beta')));
    await flush();
    expect(document.activeElement?.hasAttribute('data-focus-list')).toBe(true);
    expect(screen.getByText('No favorites yet')).toBeTruthy();
  });
});
