import type { PaymentMethod } from '../../shared/contract/enums';
import type { PaymentTracker } from '../session/UiSession';

// Payment tracking and the platform's payment facts are modules of their own. Until they are part of this
// build, the root hands every screen their resting state: nothing tracked, no payment facts.
const noop = () => {};

export const restingTracker: PaymentTracker = {
  pending: null,
  result: null,
  settled: 0,
  start: noop,
  stopWaiting: noop,
  dismiss: noop,
  reset: noop,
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

export function usePlatformInfo(): PlatformInfoState {
  return noPlatformInfo;
}
