import type { CurrentUser } from '../../shared/contract/account';
import type { PaymentTracker, UiSession, UpdaterState } from '../session/UiSession';

const noop = () => {};

// Nothing tracked and nothing to track: what the tracker answers before any payment.
export const restingTracker: PaymentTracker = {
  pending: null,
  result: null,
  settled: 0,
  start: noop,
  stopWaiting: noop,
  dismiss: noop,
  reset: noop,
};

export const userFixture: CurrentUser = {
  id: 'user-1',
  email: 'ivanka@mail.test',
  displayName: 'Ivanka',
  role: 'user',
  locale: 'uk',
  emailVerified: true,
  mfaEnabled: false,
  passkeyCount: 0,
  linkedAccounts: [],
  wipeEmails: false,
  createdAt: '2024-03-18T10:22:31.000Z',
};

// An updater that has not checked yet and does nothing when asked.
export const idleUpdater: UpdaterState = {
  info: null,
  checking: false,
  installing: false,
  checkError: '',
  installError: '',
  check: async () => {},
  install: async () => {},
};

// A complete session for screen tests: signed in unless `me` is overridden with null.
export function sessionFixture(over: Partial<UiSession> = {}): UiSession {
  const done = async () => {};
  return {
    me: userFixture,
    hasToken: true,
    signIn: done,
    signOut: done,
    refresh: async () => null,
    adoptAccount: () => {},
    signingIn: false,
    signingOut: false,
    retrying: false,
    go: () => {},
    back: () => {},
    payment: restingTracker,
    paymentMethods: null,
    paymentsTestMode: false,
    paymentProvider: null,
    cryptoProvider: null,
    updater: idleUpdater,
    news: null,
    markNewsSeen: () => {},
    ...over,
  };
}
