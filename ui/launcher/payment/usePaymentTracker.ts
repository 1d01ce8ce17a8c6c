import { useCallback, useEffect, useMemo, useState } from 'react';
import { platformApi } from '../bridge/platformApi';
import type { PaymentResult, PaymentTracker, PendingPayment } from '../session/UiSession';
import { errorText } from '../view/errors';
import { FIRST_POLL_MS, GIVE_UP_MS, isFinalError, isOrderRecord, nextPollDelay } from './paymentTiming';

// Follows one order paid in the browser until it leaves "pending". Starting another payment, stopping,
// resetting or unmounting cancels the scheduled check and drops any reply still on its way.
export function usePaymentTracker(): PaymentTracker {
  const [pending, setPending] = useState<PendingPayment | null>(null);
  const [result, setResult] = useState<PaymentResult | null>(null);
  const [settled, setSettled] = useState(0);

  useEffect(() => {
    if (!pending) return;
    let cancelled = false;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const end = (outcome: PaymentResult) => {
      setResult(outcome);
      setPending(null);
      setSettled((n) => n + 1);
    };

    const poll = async () => {
      let reply: unknown = null;
      let failure: unknown = null;
      let failed = false;
      try {
        reply = await platformApi.me.order(pending.id);
      } catch (error) {
        failed = true;
        failure = error;
      }
      if (cancelled) return;
      if (!failed && isOrderRecord(reply) && reply.status !== 'pending') {
        end({ kind: 'final', order: reply });
        return;
      }
      if (failed && isFinalError(failure)) {
        end({ kind: 'error', message: errorText(failure) });
        return;
      }
      const elapsed = Date.now() - pending.startedAt;
      if (elapsed < GIVE_UP_MS) timer = setTimeout(() => void poll(), nextPollDelay(elapsed, failure));
      else end({ kind: 'timeout', method: pending.method });
    };

    timer = setTimeout(() => void poll(), FIRST_POLL_MS);
    return () => {
      cancelled = true;
      clearTimeout(timer);
    };
  }, [pending]);

  const start = useCallback((payment: PendingPayment) => {
    setResult(null);
    setPending(payment);
  }, []);

  const stopWaiting = useCallback(() => {
    setPending(null);
    setSettled((n) => n + 1);
  }, []);

  const dismiss = useCallback(() => setResult(null), []);

  // The account is gone: forget everything without telling the screens that a payment settled.
  const reset = useCallback(() => {
    setPending(null);
    setResult(null);
  }, []);

  return useMemo(
    () => ({ pending, result, settled, start, stopWaiting, dismiss, reset }),
    [pending, result, settled, start, stopWaiting, dismiss, reset],
  );
}
