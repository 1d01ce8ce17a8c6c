import { Notice } from '../../shared/kit/Notice';
import { useLocale } from '../locale/useLocale';
import type { LauncherTextKey } from '../texts';
import type { UiSession } from '../session/UiSession';

type PaymentFacts = Pick<UiSession, 'paymentsTestMode' | 'paymentProvider' | 'cryptoProvider'>;

export function testModeKeys(session: PaymentFacts): LauncherTextKey[] {
  if (!session.paymentsTestMode) return [];
  const keys: LauncherTextKey[] = ['payment.testMode'];
  if (session.paymentProvider === 'wayforpay') keys.push('payment.testModeWayForPay');
  if (session.cryptoProvider === 'coingate') keys.push('payment.testModeCoinGate');
  return keys;
}

export function TestModeNotice({ session }: { session: PaymentFacts }) {
  const { t } = useLocale();
  const keys = testModeKeys(session);
  if (keys.length === 0) return null;
  return <Notice tone="warning">{keys.map((key) => t(key)).join(' ')}</Notice>;
}
