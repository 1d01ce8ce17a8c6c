import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { notifySessionEnded } from '../bridge/sessionEnded';
import { cartFixture, orderFixture, productFixture } from '../commerce/commerceFixtures';
import { setLocale } from '../locale/localeStore';
import { App } from '../root/App';
import { userFixture } from '../root/sessionFixture';

// The tracker and the platform's facts as the root hands them to the screens and the banner.
const native = vi.hoisted(() => ({
  authStatus: vi.fn(),
  appInfo: vi.fn(),
  openCheckout: vi.fn(),
  ping: vi.fn(),
}));
const api = vi.hoisted(() => ({
  me: { get: vi.fn(), launches: vi.fn(), orders: vi.fn(), order: vi.fn() },
  news: { unread: vi.fn() },
  servers: { list: vi.fn() },
  shop: { cart: vi.fn(), checkout: vi.fn() },
  platform: vi.fn(),
}));
vi.mock('../bridge/bridge', () => ({ bridge: native }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));
vi.mock('../bridge/inApp', () => ({ inApp: true }));

const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const facts = (paymentMethods: string[]) => ({
  paymentMethods,
  paymentsTestMode: true,
  paymentProvider: 'wayforpay',
  cryptoProvider: null,
});

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('en');
  localStorage.clear();
  for (const group of [native, api.me, api.news, api.servers, api.shop]) for (const fn of Object.values(group)) fn.mockReset();
  api.platform.mockReset();
  native.appInfo.mockResolvedValue({ configError: null, configDetail: null });
  native.authStatus.mockResolvedValue(true);
  native.openCheckout.mockResolvedValue(null);
  native.ping.mockResolvedValue(null);
  api.me.get.mockResolvedValue(userFixture);
  api.me.launches.mockResolvedValue([]);
  api.me.orders.mockResolvedValue([]);
  api.me.order.mockResolvedValue(orderFixture({ id: 'order-9', status: 'pending' }));
  api.news.unread.mockResolvedValue({ count: 0, since: '2026-01-01T00:00:00Z' });
  api.servers.list.mockResolvedValue([]);
  api.shop.cart.mockResolvedValue(cartFixture([{ product: productFixture() }]));
  api.shop.checkout.mockResolvedValue({ orderId: 'order-9', checkoutUrl: 'http://127.0.0.1:1/checkout/order-9' });
  api.platform.mockResolvedValue(facts(['card']));
});
afterEach(() => vi.useRealTimers());

async function openPurchases() {
  render(<App />);
  await advance(0);
  fireEvent.click(screen.getByRole('button', { name: 'Purchases' }));
  await advance(0);
}

it('shows the test-mode notice and pays; the end of the session removes the banner and stops polling', async () => {
  await openPurchases();
  expect(screen.getByText(/^Test mode: payments are not real/).textContent).toContain('The WayForPay store');
  for (const box of screen.getAllByRole('checkbox')) fireEvent.click(box);
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Proceed to payment' })));
  expect(screen.getByText('Waiting for payment')).toBeTruthy();
  await advance(2_000);
  expect(api.me.order).toHaveBeenCalledTimes(1);

  native.authStatus.mockResolvedValue(false);
  await act(async () => notifySessionEnded());
  await advance(0);
  expect(screen.queryByText('Waiting for payment')).toBeNull();
  await advance(30_000);
  expect(api.me.order).toHaveBeenCalledTimes(1);
});

it('closes purchases when the platform offers no method', async () => {
  api.platform.mockResolvedValue(facts([]));
  await openPurchases();
  expect(screen.getByText('Purchases are closed')).toBeTruthy();
  expect(screen.queryByRole('button', { name: 'Proceed to payment' })).toBeNull();
});
