import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import type { Order } from '../../shared/contract/commerce';
import { setLocale } from '../locale/localeStore';
import type { PaymentMethod } from '../../shared/contract/enums';
import { usePaymentTracker } from './usePaymentTracker';

const api = vi.hoisted(() => ({ me: { order: vi.fn() } }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));

const MIN = 60_000;

function order(status: string, over: Partial<Order> = {}): Order {
  return {
    id: 'order-1',
    kind: 'purchase',
    status: status as Order['status'],
    totalCents: 499,
    refundedCents: 0,
    currency: 'EUR',
    createdAt: '2026-05-01T10:00:00Z',
    paidAt: null,
    method: 'card',
    checkoutUrl: null,
    items: [],
    deliveries: [],
    ...over,
  };
}

// Moves the fake clock and lets the replies that become due settle.
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

function track(method: PaymentMethod = 'card', id = 'order-1') {
  const hook = renderHook(() => usePaymentTracker());
  act(() => hook.result.current.start({ id, startedAt: Date.now(), checkoutUrl: `https://pay.test/${id}`, method }));
  return hook;
}

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('en');
  api.me.order.mockReset();
  api.me.order.mockResolvedValue(order('pending'));
});
afterEach(() => vi.useRealTimers());

describe('timing', () => {
  it('looks first after 2 s', async () => {
    track();
    await advance(1_999);
    expect(api.me.order).not.toHaveBeenCalled();
    await advance(1);
    expect(api.me.order).toHaveBeenCalledWith('order-1');
  });

  it('polls every 3 s for the first five minutes and every 10 s after', async () => {
    const started = Date.now();
    const at: number[] = [];
    api.me.order.mockImplementation(async () => (at.push(Date.now() - started), order('pending')));
    track();
    await advance(12 * MIN);
    const gaps = at.slice(1).map((t, i) => [at[i], t - at[i]]);
    expect(at[0]).toBe(2_000);
    // each next poll waits by the time that had passed when the last one answered
    for (const [t, gap] of gaps) expect(gap).toBe(t < 5 * MIN ? 3_000 : 10_000);
    // a payment still pending after 4 minutes is polled every 3 s
    expect(gaps.some(([t, gap]) => t > 4 * MIN && gap === 3_000)).toBe(true);
    expect(gaps.filter(([t]) => t >= 5 * MIN).length).toBeGreaterThan(5);
  });

  it('gives up with the timeout banner at the first answer after 60 minutes, naming the method', async () => {
    const started = Date.now();
    const { result } = track('crypto');
    await advance(60 * MIN - 1);
    expect(result.current.pending).not.toBeNull();
    await advance(10_000);
    expect(result.current.pending).toBeNull();
    expect(result.current.result).toEqual({ kind: 'timeout', method: 'crypto' });
    expect(result.current.settled).toBe(1);
    expect(Date.now() - started).toBeGreaterThanOrEqual(60 * MIN);
    const calls = api.me.order.mock.calls.length;
    await advance(60 * MIN);
    expect(api.me.order.mock.calls.length).toBe(calls);
  });
});

describe('replies', () => {
  it('ends with the order once it is no longer pending', async () => {
    const { result } = track();
    await advance(2_000);
    api.me.order.mockResolvedValue(order('expired'));
    await advance(3_000);
    expect(result.current.result).toEqual({ kind: 'final', order: order('expired') });
    expect(result.current.pending).toBeNull();
    expect(result.current.settled).toBe(1);
  });

  it.each<[string, unknown]>([
    ['503', new ApiError(503, 'unavailable', 'down')],
    ['no connection', new ApiError(0, 'network', 'x')],
    ['401', new ApiError(401, 'invalid_token', 'x')],
    ['408', new ApiError(408, 'timeout', 'x')],
    ['429', new ApiError(429, 'rate_limited', 'x')],
    ['a native failure that is not an ApiError', { code: 'keyring', message: 'x' }],
  ])('keeps polling after %s', async (_, failure) => {
    const { result } = track();
    api.me.order.mockRejectedValue(failure);
    await advance(2_000 + 3_000 * 3);
    expect(api.me.order).toHaveBeenCalledTimes(4);
    expect(result.current.pending).not.toBeNull();
    expect(result.current.result).toBeNull();
  });

  it.each<[string, unknown]>([
    ['no body', undefined],
    ['null', null],
    ['an empty text', ''],
    ['a record without a status', { id: 'order-1' }],
    ['a list', [order('paid')]],
  ])('keeps polling when the reply is %s, within the same limits', async (_, reply) => {
    const { result } = track();
    api.me.order.mockResolvedValue(reply);
    await advance(2_000 + 3_000 * 3);
    expect(api.me.order).toHaveBeenCalledTimes(4);
    expect(result.current.pending).not.toBeNull();
    expect(result.current.result).toBeNull();
    await advance(60 * MIN);
    expect(result.current.result).toEqual({ kind: 'timeout', method: 'card' });
  });

  it.each<[string, unknown]>([
    ['a reply that is not JSON', new ApiError(400, 'bad_response', 'The KELU Velka server returned an invalid response.')],
    ['a reply over 1 MiB', new ApiError(400, 'response_too_large', 'too large')],
  ])('keeps polling after one %s and still sees the order paid', async (_, failure) => {
    const { result } = track();
    api.me.order.mockRejectedValueOnce(failure);
    await advance(2_000);
    expect(result.current.result).toBeNull();
    api.me.order.mockResolvedValue(order('paid'));
    await advance(3_000);
    expect(result.current.result).toEqual({ kind: 'final', order: order('paid') });
  });

  it.each<[string, number, number | undefined, number]>([
    ['waits as long as a 429 asks', 429, 20, 20_000],
    ['waits as long as a 503 asks', 503, 20, 20_000],
    ['keeps the usual 3 s when the pause asked for is shorter', 429, 1, 3_000],
    ['keeps the usual 3 s when the 429 names no pause', 429, undefined, 3_000],
    ['keeps the usual 3 s when the 503 names no pause', 503, undefined, 3_000],
    ['caps a long pause at a minute', 429, 7_200, 60_000],
    ['caps a long pause of a 503 at a minute', 503, 7_200, 60_000],
  ])('%s', async (_, status, retryAfter, gap) => {
    track();
    api.me.order.mockRejectedValueOnce(new ApiError(status, 'unavailable', 'x', undefined, retryAfter));
    await advance(2_000);
    expect(api.me.order).toHaveBeenCalledTimes(1);
    await advance(gap - 1);
    expect(api.me.order).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(api.me.order).toHaveBeenCalledTimes(2);
  });

  it('never waits past the hour for a pause a 429 asks', async () => {
    const started = Date.now();
    const { result } = track();
    await advance(60 * MIN - 20_000);
    api.me.order.mockRejectedValue(new ApiError(429, 'rate_limited', 'x', undefined, 3_600));
    await advance(10_000);
    const calls = api.me.order.mock.calls.length;
    await advance(20_000);
    expect(api.me.order.mock.calls.length).toBe(calls + 1);
    expect(result.current.result).toEqual({ kind: 'timeout', method: 'card' });
    expect(Date.now() - started).toBeLessThanOrEqual(60 * MIN + 10_000);
  });

  it('ends with the error banner on a 404', async () => {
    const { result } = track();
    api.me.order.mockRejectedValue(new ApiError(404, 'order_not_found', 'No such order.'));
    await advance(2_000);
    expect(result.current.result).toEqual({ kind: 'error', message: 'No such order.' });
    expect(result.current.settled).toBe(1);
    await advance(10_000);
    expect(api.me.order).toHaveBeenCalledTimes(1);
  });
});

describe('stopping', () => {
  it('ignores a reply that arrives after a reset, and counts nothing as settled', async () => {
    let answer: (value: Order) => void = () => {};
    api.me.order.mockReturnValue(new Promise<Order>((resolve) => (answer = resolve)));
    const { result } = track();
    await advance(2_000);
    expect(api.me.order).toHaveBeenCalledTimes(1);
    act(() => result.current.reset());
    await act(async () => answer(order('paid')));
    expect(result.current.result).toBeNull();
    expect(result.current.pending).toBeNull();
    expect(result.current.settled).toBe(0);
    await advance(60_000);
    expect(api.me.order).toHaveBeenCalledTimes(1);
  });

  it('drops the old payment\'s reply when another payment starts', async () => {
    let answer: (value: Order) => void = () => {};
    api.me.order.mockReturnValueOnce(new Promise<Order>((resolve) => (answer = resolve)));
    const { result } = track('card', 'order-1');
    await advance(2_000);
    act(() => result.current.start({ id: 'order-2', startedAt: Date.now(), checkoutUrl: 'https://pay.test/2', method: 'card' }));
    await act(async () => answer(order('paid')));
    expect(result.current.result).toBeNull();
    expect(result.current.pending?.id).toBe('order-2');
    await advance(2_000);
    expect(api.me.order).toHaveBeenLastCalledWith('order-2');
  });

  it('stop waiting ends tracking without a result but counts as settled; close removes only the result', async () => {
    const { result } = track();
    act(() => result.current.stopWaiting());
    expect([result.current.pending, result.current.result, result.current.settled]).toEqual([null, null, 1]);
    await advance(10_000);
    expect(api.me.order).not.toHaveBeenCalled();

    act(() => result.current.start({ id: 'order-3', startedAt: Date.now(), checkoutUrl: 'u', method: 'card' }));
    api.me.order.mockResolvedValue(order('paid'));
    await advance(2_000);
    expect(result.current.settled).toBe(2);
    act(() => result.current.dismiss());
    expect([result.current.pending, result.current.result, result.current.settled]).toEqual([null, null, 2]);
  });
});
