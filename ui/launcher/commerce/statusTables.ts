import type { BadgeTone } from '../../shared/kit/Badge';
import type { LauncherTextKey } from '../texts';

export interface StatusLabel {
  label: LauncherTextKey;
  tone: BadgeTone;
}

// How each order and item status reads; a status the platform adds later shows as its raw text.
export const orderStatusLabels: Readonly<Record<string, StatusLabel>> = {
  pending: { label: 'order.pending', tone: 'warning' },
  paid: { label: 'order.paid', tone: 'success' },
  failed: { label: 'order.failed', tone: 'danger' },
  expired: { label: 'order.expired', tone: 'neutral' },
  refunded: { label: 'order.refunded', tone: 'info' },
  partially_refunded: { label: 'order.partially_refunded', tone: 'info' },
  disputed: { label: 'order.disputed', tone: 'danger' },
};

export const entitlementStatusLabels: Readonly<Record<string, StatusLabel>> = {
  pending: { label: 'ent.pending', tone: 'warning' },
  active: { label: 'ent.active', tone: 'success' },
  expired: { label: 'ent.expired', tone: 'neutral' },
  revoked: { label: 'ent.revoked', tone: 'danger' },
  suspended: { label: 'ent.suspended', tone: 'warning' },
};

export function statusLabel(table: Readonly<Record<string, StatusLabel>>, status: string): StatusLabel | null {
  return Object.hasOwn(table, status) ? table[status] : null;
}

// A delivery error the interface has no text for still reads as a delivery under way.
export function deliveryErrorKey(lastError: string): LauncherTextKey {
  switch (lastError) {
    case 'steam_not_linked':
      return 'delivery.steam_not_linked';
    case 'retryable_error':
      return 'delivery.retryable_error';
    case 'permanent_error':
      return 'delivery.permanent_error';
    default:
      return 'delivery.inProgress';
  }
}

export const methodLabels: Readonly<Record<string, LauncherTextKey>> = { card: 'method.card', crypto: 'method.crypto' };
export const methodHints: Readonly<Record<string, LauncherTextKey>> = {
  card: 'method.cardHint',
  crypto: 'method.cryptoHint',
};
export const cryptoNotes: readonly LauncherTextKey[] = [
  'method.cryptoNote.price',
  'method.cryptoNote.fees',
  'method.cryptoNote.confirmation',
  'method.cryptoNote.identity',
];
