import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import type { Product } from '../../shared/contract/commerce';
import type { ServerDetail } from '../../shared/contract/servers';
import { historyFixture, measured, unmeasured } from '../../shared/history/historyFixture';
import { formatWipeTime } from '../../shared/i18n/format';
import { serverDetailFixture } from '../../shared/servers/serverFixture';
import { clientReplying } from '../bridge/checkedReplyFixture';
import { setLocale } from '../locale/localeStore';
import { cartFixture } from '../commerce/commerceFixtures';
import { sessionFixture } from '../root/sessionFixture';
import type { UiSession } from '../session/UiSession';
import { errorText } from '../view/errors';
import { ServerPage } from './ServerPage';

const api = vi.hoisted(() => ({
  servers: { get: vi.fn(), history: vi.fn() },
  shop: { products: vi.fn(), setItem: vi.fn(), cart: vi.fn() },
}));
const native = vi.hoisted(() => ({ ping: vi.fn(), launch: vi.fn(), detectGames: vi.fn() }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));
vi.mock('../bridge/inApp', () => ({ inApp: true }));

const flush = () => act(async () => {});

function detailFixture(over: Parameters<typeof serverDetailFixture>[0] = {}): ServerDetail {
  return serverDetailFixture({ name: 'Velka Rust | Main', description: 'Vanilla.\nNo rules against fun.', ...over });
}

function productFixture(over: Partial<Product> = {}): Product {
  return {
    id: 'p-vip',
    sku: 'VIP',
    gameId: 'rust',
    serverId: 'srv-1',
    serverName: 'Velka Rust | Main',
    category: 'privilege',
    title: 'VIP for 30 days',
    description: '',
    priceCents: 499,
    currency: 'EUR',
    durationDays: 30,
    requiresSteam: true,
    requiresLinkedAccount: 'steam',
    available: true,
    unavailableReason: null,
    lang: 'en',
    ...over,
  };
}

const offered: Partial<UiSession> = { paymentMethods: ['card', 'crypto'] };

async function open(srv: ServerDetail, session: UiSession = sessionFixture(offered)) {
  api.servers.get.mockResolvedValue(srv);
  const view = render(<ServerPage slug={srv.slug} session={session} />);
  await flush();
  return view;
}

beforeEach(() => {
  setLocale('en');
  for (const fn of [api.servers.get, api.servers.history, ...Object.values(api.shop), ...Object.values(native)]) {
    fn.mockReset();
  }
  api.servers.history.mockResolvedValue(historyFixture(measured(4)));
  api.shop.products.mockResolvedValue([
    productFixture(),
    productFixture({ id: 'p-kit', title: 'Starter kit', durationDays: null, requiresLinkedAccount: null }),
  ]);
  native.ping.mockResolvedValue(20);
  native.detectGames.mockResolvedValue({ steamFound: true, steamPath: '/s', games: [] });
});

describe('server page', () => {
  it('shows a live server with its figures, history and store, and goes back', async () => {
    const back = vi.fn();
    await open(detailFixture({ rules: 'Be kind.' }), sessionFixture({ ...offered, back }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Velka Rust | Main');
    // a side column with a name of its own, apart from the sidebar's
    expect(screen.getByRole('complementary', { name: 'Play' })).toBeTruthy();
    expect(screen.getByText('Vanilla.\nNo rules against fun.', { normalizer: (s) => s }).className).toBe('pre');
    expect(screen.getByRole('heading', { name: 'Rules' })).toBeTruthy();
    expect(screen.getByRole('slider')).toBeTruthy();
    expect(screen.getByText('Times are Kyiv time. 120 monitoring checks in this period.')).toBeTruthy();
    expect(api.shop.products).toHaveBeenCalledWith({ server: 'srv-1' });
    expect(screen.getByText('VIP for 30 days')).toBeTruthy();
    expect(screen.getByText(/^Permanent$/i)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(back).toHaveBeenCalledTimes(1);
  });

  it('titles the page "Loading server" only while it loads, and a failed load by its error panel', async () => {
    let fail: (error: unknown) => void = () => {};
    api.servers.get.mockReturnValue(new Promise((_, reject) => (fail = reject)));
    render(<ServerPage slug="velka-rust-main" session={sessionFixture(offered)} />);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Loading server');
    await act(async () => fail(new ApiError(0, 'network', 'x')));
    const [title, ...more] = screen.getAllByRole('heading', { level: 1 });
    expect(more).toEqual([]);
    expect(title.textContent).toBe('Service temporarily unavailable');
    expect(title.closest('.kv-state')).toBeTruthy();
  });

  it('fetches the server again for another account', async () => {
    const srv = detailFixture();
    const view = await open(srv, sessionFixture({ me: null, hasToken: false }));
    view.rerender(<ServerPage slug={srv.slug} session={sessionFixture()} />);
    await flush();
    expect(api.servers.get).toHaveBeenCalledTimes(2);
  });

  it('shows a demo server without history or store, and with a launch hint', async () => {
    await open(detailFixture({ isDemo: true, status: { source: 'demo', players: 12 } }));
    expect(screen.getByText(/This is a demo entry: the figures are illustrative/)).toBeTruthy();
    expect(screen.getByText("This is a demo entry: it can't be launched.")).toBeTruthy();
    expect(screen.getByText('Example: 12')).toBeTruthy();
    expect(screen.queryByRole('slider')).toBeNull();
    expect(screen.queryByRole('heading', { name: 'Store' })).toBeNull();
    expect(api.servers.history).not.toHaveBeenCalled();
    expect(api.shop.products).not.toHaveBeenCalled();
  });

  it.each([
    [false, 'Planned maintenance: {from} – {until}', 'info'],
    [true, 'Maintenance until {until}', 'warning'],
  ])('maintenance active %s: %s', async (active, title, tone) => {
    const maintenance = { from: '2030-01-14T08:00:00Z', until: '2030-01-14T10:00:00Z', active, note: 'Patching', lang: 'en' as const };
    await open(detailFixture({ maintenance }));
    const expected = title
      .replace('{from}', formatWipeTime(maintenance.from, 'en'))
      .replace('{until}', formatWipeTime(maintenance.until, 'en'));
    const notice = screen.getByText(expected).closest('.kv-notice')!;
    expect(notice.className).toContain(`kv-notice-${tone}`);
    expect(notice.textContent).toContain('Patching');
    expect(screen.queryAllByText('Maintenance')).toHaveLength(active ? 1 : 0);
  });

  const wipeRow = () => screen.queryByText('Wipe')?.nextElementSibling?.textContent ?? null;
  it.each([
    [
      'a next wipe that has passed shows only the last one',
      {
        wipeInfo: {
          lastAt: new Date(Date.now() - 3 * 86_400_000).toISOString(),
          nextAt: new Date(Date.now() - 1000).toISOString(),
          nextSource: 'schedule' as const,
          nextForced: true,
        },
      },
      'Last wipe: 3 days agoThe last wipe time is reported by the server itself',
    ],
    ['only a description still makes the row', { wipe: { description: 'Every Thursday', nextWipeAt: null } }, 'Every Thursday'],
    ['neither: no row', { wipeInfo: { lastAt: null, nextAt: null, nextSource: null, nextForced: false } }, null],
  ])('%s', async (_, over, row) => {
    await open(detailFixture(over));
    expect(wipeRow()).toBe(row);
  });

  it('shows a forced next wipe set by hand', async () => {
    const nextAt = new Date(Date.now() + 86_400_000).toISOString();
    await open(detailFixture({ wipeInfo: { lastAt: null, nextAt, nextSource: 'manual', nextForced: true } }));
    expect(wipeRow()).toBe(`Next wipe: ${formatWipeTime(nextAt, 'en')} (forced)Date set by the server team`);
  });
});

describe('history card', () => {
  it('shows a hint, not a chart, for a period without samples', async () => {
    api.servers.history.mockResolvedValue(historyFixture(unmeasured(5)));
    await open(detailFixture());
    expect(screen.getByText("No data yet. Monitoring hasn't checked this server in this period.")).toBeTruthy();
    expect(screen.queryByRole('slider')).toBeNull();
  });

  // A history of the wrong shape (a list, wrong-typed figures) is that card's failure alone: Play and the
  // store stay, and no figure reads NaN.
  it.each<[string, unknown]>([
    ['a list', []],
    ['wrong-typed figures', { ...historyFixture(measured(4)), summary: { peakPlayers: 'x', avgPlayers: 'y', uptimePct: 'z', sampleCount: 1, maxPlayers: null } }],
    ['wrong-typed points', { ...historyFixture(measured(4)), points: [{ at: 'x', players: 'many', samples: 'some' }] }],
    ['figures below zero', { ...historyFixture(measured(4)), summary: { peakPlayers: -168, avgPlayers: -99.9, uptimePct: -100, sampleCount: 1, maxPlayers: null } }],
  ])('shows a history reply that is %s as an invalid response inside its card', async (_, reply) => {
    api.servers.history.mockImplementation(() => clientReplying(reply).servers.history('rust-main'));
    await open(detailFixture());
    const card = screen.getByRole('region', { name: 'Online in the last 24 hours' });
    expect(within(card).getByText('The KELU Velka server returned an invalid response.')).toBeTruthy();
    expect(within(card).getByRole('button', { name: 'Try again' })).toBeTruthy();
    expect(document.body.textContent).not.toMatch(/NaN/);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Velka Rust | Main');
    expect(screen.getByText('VIP for 30 days')).toBeTruthy();
  });

  it('switches to seven days', async () => {
    await open(detailFixture());
    const group = screen.getByRole('group', { name: 'Period' });
    fireEvent.click(within(group).getByRole('button', { name: '7 days' }));
    await flush();
    expect(api.servers.history.mock.calls.map(([, range]) => range)).toEqual(['24h', '7d']);
    expect(within(group).getByRole('button', { name: '7 days' }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByRole('heading', { name: 'Online in the last 7 days' })).toBeTruthy();
  });
});

describe('server store', () => {
  const addButton = (name: string | RegExp = /^Add to cart: /) => screen.getAllByRole('button', { name })[0] as HTMLButtonElement;

  it('puts one of a product into the cart, then offers the cart', async () => {
    const go = vi.fn();
    api.shop.setItem.mockResolvedValue({});
    await open(detailFixture(), sessionFixture({ ...offered, go }));
    // each card's button is named by its product and its price
    fireEvent.click(addButton('Add to cart: VIP for 30 days, €4.99'));
    fireEvent.click(addButton());
    expect(api.shop.setItem.mock.calls).toEqual([['p-vip', 1]]);
    await flush();
    expect(screen.getByRole('button', { name: 'In cart: VIP for 30 days, €4.99' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Go to cart' }));
    expect(go).toHaveBeenCalledWith({ name: 'purchases' });
    // a second add sends the same request again
    fireEvent.click(screen.getByRole('button', { name: 'In cart: VIP for 30 days, €4.99' }));
    expect(api.shop.setItem.mock.calls).toEqual([['p-vip', 1], ['p-vip', 1]]);
  });

  it('shows a failure above the products and leaves the button as it was', async () => {
    api.shop.setItem.mockRejectedValue(new ApiError(409, 'product_unavailable', 'This item is off sale'));
    await open(detailFixture());
    fireEvent.click(addButton());
    await flush();
    expect(screen.getByRole('alert').textContent).toBe('This item is off sale');
    expect(addButton().disabled).toBe(false);
    expect(screen.queryByRole('button', { name: 'Go to cart' })).toBeNull();
    expect(api.shop.cart).not.toHaveBeenCalled();
  });

  // The platform may have put the line there before the reply was lost: the cart is read to find out.
  describe.each<[string, ApiError]>([
    ['the connection dropped', new ApiError(0, 'network', 'x')],
    ['the reply could not be read', new ApiError(400, 'bad_response', 'The reply could not be read')],
  ])('after an add where %s', (_, failure) => {
    it.each<[string, boolean]>([
      ['counts the product as added when the cart holds it', true],
      ['tells the failure when the cart does not', false],
    ])('%s', async (_, inCart) => {
      api.shop.setItem.mockRejectedValue(failure);
      api.shop.cart.mockResolvedValue(cartFixture(inCart ? [{ product: productFixture() }] : []));
      await open(detailFixture(), sessionFixture(offered));
      fireEvent.click(addButton());
      await flush();
      expect(api.shop.cart).toHaveBeenCalledTimes(1);
      expect(screen.queryByRole('button', { name: 'Go to cart' }) !== null).toBe(inCart);
      expect(screen.queryByRole('alert')?.textContent ?? '').toBe(inCart ? '' : errorText(failure));
    });
  });

  it('lets a later add win over the cart read after an earlier one of unknown outcome', async () => {
    let readCart: (cart: unknown) => void = () => {};
    api.shop.cart.mockReturnValue(new Promise((resolve) => (readCart = resolve)));
    api.shop.setItem.mockRejectedValueOnce(new ApiError(0, 'network', 'x')).mockResolvedValueOnce({});
    await open(detailFixture(), sessionFixture(offered));
    const [vipButton, kitButton] = screen.getAllByRole('button', { name: /^Add to cart: / });
    fireEvent.click(vipButton);
    await flush();
    fireEvent.click(kitButton);
    await flush();
    await act(async () => readCart(cartFixture([{ product: productFixture() }])));
    const inCart = screen.getAllByRole('button', { name: /^In cart: / });
    expect(inCart).toEqual([kitButton]);
  });

  it.each([
    [false, 'signIn'],
    [true, 'refresh'],
  ] as const)('signed out (token stored %s) starts %s and sends nothing', async (hasToken, started) => {
    const session = sessionFixture({ ...offered, me: null, hasToken, signIn: vi.fn(async () => {}), refresh: vi.fn(async () => null) });
    await open(detailFixture(), session);
    fireEvent.click(addButton());
    expect(session[started]).toHaveBeenCalledTimes(1);
    expect(api.shop.setItem).not.toHaveBeenCalled();
  });

  it.each([
    ['closed', [], true],
    ['not known yet', null, false],
  ] as const)('purchases %s: prices, no add buttons', async (_, paymentMethods, closedNotice) => {
    await open(detailFixture(), sessionFixture({ paymentMethods: paymentMethods === null ? null : [...paymentMethods] }));
    expect(screen.getAllByText('€4.99')).toHaveLength(2);
    expect(screen.queryByRole('button', { name: /^Add to cart/ })).toBeNull();
    expect(screen.queryByText('Purchases are closed') !== null).toBe(closedNotice);
  });

  it('leaves out a wrong-typed product and sells the rest; none at all is an invalid response', async () => {
    const bad = { ...productFixture({ id: 'p-bad', title: 'Broken' }), priceCents: '4.99', available: 'yes' };
    api.shop.products.mockImplementation(() => clientReplying([bad, productFixture()]).shop.products({ server: 'srv-1' }));
    const view = await open(detailFixture());
    expect(screen.queryByText('Broken')).toBeNull();
    expect(screen.getAllByRole('button', { name: /^Add to cart/ })).toHaveLength(1);
    expect(document.body.textContent).not.toMatch(/NaN/);
    view.unmount();
    api.shop.products.mockImplementation(() => clientReplying([bad]).shop.products({ server: 'srv-1' }));
    await open(detailFixture());
    expect(screen.queryByRole('button', { name: /^Add to cart/ })).toBeNull();
    expect(screen.getByText('The KELU Velka server returned an invalid response.')).toBeTruthy();
  });

  it('explains an unavailable product and does not sell it', async () => {
    api.shop.products.mockResolvedValue([productFixture({ available: false, unavailableReason: 'Sold out' })]);
    await open(detailFixture(), sessionFixture({ ...offered, paymentsTestMode: true }));
    expect(screen.getByText('Sold out')).toBeTruthy();
    expect(addButton().disabled).toBe(true);
    expect(screen.getByText(/^Test mode/)).toBeTruthy();
  });
});
