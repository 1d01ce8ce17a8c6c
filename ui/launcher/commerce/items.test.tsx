import { act, render, screen } from '@testing-library/react';
import { beforeEach, expect, it, vi } from 'vitest';
import { clientReplying } from '../bridge/checkedReplyFixture';
import { setLocale } from '../locale/localeStore';
import { entitlementFixture } from './commerceFixtures';
import { ItemsScreen } from './ItemsScreen';

const api = vi.hoisted(() => ({ me: { entitlements: vi.fn() } }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));

const pendingDelivery = (lastError: string | null, status: 'pending' | 'delivered' = 'pending') => ({
  id: 'd',
  action: 'grant' as const,
  status,
  attempts: 2,
  lastError,
  deliveredAt: null,
  nextAttemptAt: null,
});

beforeEach(() => {
  setLocale('en');
  api.me.entitlements.mockReset();
});

it('lists each item with where it applies, until when, its delivery trouble and its status', async () => {
  api.me.entitlements.mockResolvedValue([
    entitlementFixture({ id: 'a', expiresAt: null, serverName: null }),
    entitlementFixture({ id: 'b', status: 'pending', delivery: pendingDelivery('steam_not_linked') }),
    entitlementFixture({ id: 'c', status: 'pending', delivery: pendingDelivery('quota') }),
    entitlementFixture({ id: 'd', delivery: pendingDelivery('retryable_error', 'delivered') }),
    entitlementFixture({ id: 'e', status: 'frozen' as never }),
  ]);
  render(<ItemsScreen />);
  await act(async () => {});
  const cards = screen.getAllByRole('listitem').map((li) => li.textContent);
  expect(cards[0]).toBe('VIP for 30 daysAll servers · PermanentActive');
  expect(cards[1]).toMatch(/^VIP for 30 daysVelka Rust \| Main · until .+2026.+Link your Steam account on the website to receive this item\.Pending$/);
  expect(cards[2]).toContain('Delivery in progress.');
  // a delivery that went through has nothing to say about an earlier error
  expect(cards[3]).not.toContain('Delivery');
  expect(cards[4]).toMatch(/frozen$/);
});

it('shows the empty panel for an account without items', async () => {
  api.me.entitlements.mockResolvedValue([]);
  render(<ItemsScreen />);
  await act(async () => {});
  expect(screen.getByRole('heading', { name: "You don't have any items yet." })).toBeTruthy();
});

it.each<[string, unknown]>([
  ['null', null],
  ['an object', { items: [] }],
])('shows a reply of %s as an invalid response with Try again, not as no items', async (_, reply) => {
  api.me.entitlements.mockImplementation(() => clientReplying(reply).me.entitlements());
  render(<ItemsScreen />);
  await act(async () => {});
  expect(screen.getByText('The KELU Velka server returned an invalid response.')).toBeTruthy();
  expect(screen.getByRole('button', { name: 'Try again' })).toBeTruthy();
  expect(screen.queryByText(/You don't have any items yet/)).toBeNull();
});
