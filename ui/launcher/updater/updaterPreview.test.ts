import { act, renderHook } from '@testing-library/react';
import { expect, it, vi } from 'vitest';
import { setLocale } from '../locale/localeStore';
import { CHECK_INTERVAL_MS, FIRST_CHECK_DELAY_MS, useUpdater } from './useUpdater';

const native = vi.hoisted(() => ({ checkUpdate: vi.fn(), installUpdate: vi.fn() }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));
vi.mock('../bridge/inApp', () => ({ inApp: false }));

it('checks nothing by itself in the browser preview, and answers a manual check', async () => {
  vi.useFakeTimers();
  setLocale('en');
  native.checkUpdate.mockResolvedValue({ configured: false, available: false, version: null, notes: null });
  const { result } = renderHook(() => useUpdater());
  await act(async () => void (await vi.advanceTimersByTimeAsync(FIRST_CHECK_DELAY_MS + CHECK_INTERVAL_MS)));
  expect(native.checkUpdate).not.toHaveBeenCalled();
  await act(() => result.current.check());
  expect(result.current.info).toEqual({ configured: false, available: false, version: null, notes: null });
  vi.useRealTimers();
});
