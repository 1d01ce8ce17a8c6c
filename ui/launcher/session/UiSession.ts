import type { CurrentUser, Order, PaymentMethod } from '../../shared/contract';
import type { UpdateCheck } from '../bridge/commands';

// In-app location: the seven sidebar sections and a server's page.
export type SectionName = 'catalog' | 'news' | 'favorites' | 'items' | 'purchases' | 'profile' | 'settings';
export type Route = { name: SectionName } | { name: 'server'; slug: string };

export interface PendingPayment {
  id: string;
  startedAt: number;
  checkoutUrl: string;
  method: PaymentMethod;
}

export type PaymentResult =
  | { kind: 'final'; order: Order }
  | { kind: 'error'; message: string }
  | { kind: 'timeout'; method: PaymentMethod };

export interface PaymentTracker {
  pending: PendingPayment | null;
  result: PaymentResult | null;
  settled: number;
  start: (payment: PendingPayment) => void;
  stopWaiting: () => void;
  dismiss: () => void;
  reset: () => void;
}

export interface UpdaterState {
  info: UpdateCheck | null;
  checking: boolean;
  installing: boolean;
  checkError: string;
  installError: string;
  check: () => Promise<void>;
  install: () => Promise<void>;
}

// What the interface root hands every screen, rebuilt on each of its renders: screens read it and never
// keep it.
export interface UiSession {
  me: CurrentUser | null;
  hasToken: boolean;
  signIn: () => Promise<void>;
  signOut: () => Promise<void>;
  // reloads the account everywhere; answers the account it read, or null when it read none
  refresh: () => Promise<CurrentUser | null>;
  // shows everywhere the account a write to it answered, as the platform now holds it
  adoptAccount: (user: CurrentUser) => void;
  signingIn: boolean;
  signingOut: boolean;
  retrying: boolean;
  go: (route: Route) => void;
  back: () => void;
  payment: PaymentTracker;
  paymentMethods: PaymentMethod[] | null;
  paymentsTestMode: boolean;
  paymentProvider: string | null;
  cryptoProvider: string | null;
  updater: UpdaterState;
  news: { count: number; since: string } | null;
  markNewsSeen: () => void;
}
