import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import { clientReplying } from '../bridge/checkedReplyFixture';
import { setLocale } from '../locale/localeStore';
import { usePlatformInfo } from './usePlatformInfo';

const api = vi.hoisted(() => ({ platform: vi.fn() }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));

const facts = (paymentMethods: string[]) => ({
  paymentMethods,
  paymentsTestMode: true,
  paymentProvider: 'wayforpay',
  cryptoProvider: 'coingate',
});
const platformRecord = {
  name: 'KELU Velka',
  owner: 'Owner',
  ownerShort: 'O',
  operator: 'Operator',
  contactEmail: 'help@mail.test',
  operatorTaxId: '1',
  operatorAddress: 'Street 1',
  operatorRegistry: 'Registry',
  currency: 'EUR',
  hasDemoServers: false,
  subscriptionsAvailable: false,
  paymentsAvailable: true,
  ...facts(['card', 'crypto']),
};
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('en');
  api.platform.mockReset();
});
afterEach(() => vi.useRealTimers());

it('offers nothing until the facts arrive, retrying 15 s after each failure', async () => {
  api.platform.mockRejectedValue(new ApiError(503, 'unavailable', 'x'));
  const { result } = renderHook(() => usePlatformInfo());
  await advance(0);
  expect(result.current).toEqual({ methods: null, testMode: false, provider: null, cryptoProvider: null });
  await advance(14_999);
  expect(api.platform).toHaveBeenCalledTimes(1);
  await advance(1);
  expect(api.platform).toHaveBeenCalledTimes(2);
  api.platform.mockResolvedValue(facts(['crypto']));
  await advance(15_000);
  expect(result.current).toEqual({ methods: ['crypto'], testMode: true, provider: 'wayforpay', cryptoProvider: 'coingate' });
  await advance(60_000);
  expect(api.platform).toHaveBeenCalledTimes(3);
});

it('reloads on focus only when the facts are older than five minutes, keeping them if that fails', async () => {
  api.platform.mockResolvedValue(facts([]));
  const { result } = renderHook(() => usePlatformInfo());
  await advance(0);
  await act(async () => void window.dispatchEvent(new Event('focus')));
  expect(api.platform).toHaveBeenCalledTimes(1);
  await advance(300_001);
  api.platform.mockRejectedValue(new ApiError(0, 'network', 'x'));
  await act(async () => void window.dispatchEvent(new Event('focus')));
  await advance(0);
  expect(api.platform).toHaveBeenCalledTimes(2);
  expect(result.current.methods).toEqual([]);
});

it.each<[string, unknown]>([
  ['a text', 'ok'],
  ['a list', []],
  ['a record with wrong-typed facts', { ...platformRecord, paymentMethods: 'card' }],
])('reads a 200 that is %s as a failure: retried, and in force once the platform recovers', async (_, reply) => {
  api.platform.mockImplementation(() => clientReplying(reply).platform());
  const { result } = renderHook(() => usePlatformInfo());
  await advance(0);
  expect(result.current.methods).toBeNull();
  api.platform.mockImplementation(() => clientReplying(platformRecord).platform());
  await advance(15_000);
  expect(api.platform).toHaveBeenCalledTimes(2);
  expect(result.current).toEqual({ methods: ['card', 'crypto'], testMode: true, provider: 'wayforpay', cryptoProvider: 'coingate' });
});
