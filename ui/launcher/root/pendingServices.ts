import type { PaymentMethod } from '../../shared/contract/enums';
import type { PlatformInfo } from '../../shared/contract/platform';
import { platformApi } from '../bridge/platformApi';
import type { PaymentTracker, UpdaterState } from '../session/UiSession';
import { useResource } from '../view/useResource';

// Payment tracking, the platform's payment facts and the updater are modules of their own.
// Until they are part of this build, the root hands every screen their resting state: nothing tracked,
// no payment facts, no update known.
const noop = () => {};
const resolved = () => Promise.resolve();

export const restingTracker: PaymentTracker = {
  pending: null,
  result: null,
  settled: 0,
  start: noop,
  stopWaiting: noop,
  dismiss: noop,
  reset: noop,
};

export const restingUpdater: UpdaterState = {
  info: null,
  checking: false,
  installing: false,
  checkError: '',
  installError: '',
  check: resolved,
  install: resolved,
};

export interface PlatformInfoState {
  paymentMethods: PaymentMethod[] | null;
  paymentsTestMode: boolean;
  paymentProvider: string | null;
  cryptoProvider: string | null;
}

export const noPlatformInfo: PlatformInfoState = {
  paymentMethods: null,
  paymentsTestMode: false,
  paymentProvider: null,
  cryptoProvider: null,
};

export function usePaymentTracker(): PaymentTracker {
  return restingTracker;
}

export function useUpdater(): UpdaterState {
  return restingUpdater;
}

// The payment facts as the platform last reported them (the server store offers products for the cart
// only once it knows a way to pay exists); nothing while they have not arrived.
export function usePlatformInfo(): PlatformInfoState {
  const info = useResource<PlatformInfo>(() => platformApi.platform()).data;
  if (!info) return noPlatformInfo;
  return {
    paymentMethods: info.paymentMethods,
    paymentsTestMode: info.paymentsTestMode,
    paymentProvider: info.paymentProvider,
    cryptoProvider: info.cryptoProvider,
  };
}
