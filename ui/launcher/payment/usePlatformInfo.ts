import { useEffect, useRef, useState } from 'react';
import type { PlatformInfo } from '../../shared/contract/platform';
import type { PaymentMethod } from '../../shared/contract/enums';
import { platformApi } from '../bridge/platformApi';
import { useResource } from '../view/useResource';

export const PLATFORM_RETRY_MS = 15_000;
export const PLATFORM_STALE_MS = 300_000;

// The platform's payment facts. `methods` is null until they have arrived: purchases then count neither
// as open nor as closed.
export interface PlatformInfoState {
  methods: PaymentMethod[] | null;
  testMode: boolean;
  provider: string | null;
  cryptoProvider: string | null;
}

export const noPlatformInfo: PlatformInfoState = { methods: null, testMode: false, provider: null, cryptoProvider: null };

// The client hands over only a reply that matches the platform record.
function factsOf(info: PlatformInfo | null): PlatformInfoState {
  if (!info) return noPlatformInfo;
  return {
    methods: info.paymentMethods,
    testMode: info.paymentsTestMode,
    provider: info.paymentProvider,
    cryptoProvider: info.cryptoProvider,
  };
}

// Loads the facts once per language, tries again a while after a failure, and refreshes them when the
// window regains focus after a long time. Facts that arrived earlier stay in force meanwhile.
export function usePlatformInfo(): PlatformInfoState {
  const [last, setLast] = useState<PlatformInfo | null>(null);
  const arrivedAt = useRef<number | null>(null);
  const retry = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const mounted = useRef(true);
  const reloadRef = useRef<() => Promise<void>>(() => Promise.resolve());

  // Every failure schedules the next try and every new request drops a scheduled one. This lives in the
  // loader, not in an effect on the error: two failures with the same error in one render would look
  // like no change to an effect.
  const info = useResource(async () => {
    clearTimeout(retry.current);
    try {
      return await platformApi.platform();
    } catch (failure) {
      if (mounted.current) retry.current = setTimeout(() => void reloadRef.current(), PLATFORM_RETRY_MS);
      throw failure;
    }
  });
  const { data, reload } = info;
  reloadRef.current = reload;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      clearTimeout(retry.current);
    };
  }, []);

  useEffect(() => {
    if (data === null) return;
    arrivedAt.current = Date.now();
    setLast(data);
  }, [data]);

  useEffect(() => {
    const onFocus = () => {
      if (arrivedAt.current !== null && Date.now() - arrivedAt.current > PLATFORM_STALE_MS) void reload();
    };
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [reload]);

  return factsOf(data ?? last);
}
