import type { PaymentMethod } from '../../shared/contract/enums';

// While the platform's methods are unknown (null) purchases are neither open nor closed.
export const purchasesClosed = (methods: readonly PaymentMethod[] | null): boolean =>
  methods !== null && methods.length === 0;

export const methodsOffered = (methods: readonly PaymentMethod[] | null): methods is readonly PaymentMethod[] =>
  methods !== null && methods.length > 0;

export const INITIAL_METHOD: PaymentMethod = 'card';

// The chosen method when the platform offers it, else the first one it offers (a platform that offers
// only crypto would refuse a card order), else card.
export function effectiveMethod(chosen: PaymentMethod, offered: readonly PaymentMethod[] | null): PaymentMethod {
  if (!offered || offered.length === 0) return INITIAL_METHOD;
  return offered.includes(chosen) ? chosen : offered[0];
}
