import type { PaymentMethod } from '../../shared/contract/enums';
import type { PaymentTracker, UpdaterState } from '../session/UiSession';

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

export function usePlatformInfo(): PlatformInfoState {
  return noPlatformInfo;
}
