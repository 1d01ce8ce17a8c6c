import { useEffect, useRef, useState } from 'react';
import type { PaymentMethod } from '../../shared/contract/enums';
import { bridge } from '../bridge/bridge';
import { nativeErrorText } from '../bridge/errors';
import { platformApi } from '../bridge/platformApi';
import { getLocaleHelpers } from '../locale/localeHelpers';
import type { UiSession } from '../session/UiSession';
import { errorText } from '../view/errors';
import { effectiveMethod, INITIAL_METHOD } from './paymentChoice';

export interface Checkout {
  method: PaymentMethod;
  setMethod: (method: PaymentMethod) => void;
  paying: boolean;
  payError: string;
  pay: () => Promise<void>;
}

// Creates the order, starts tracking it and opens its payment page in the browser. The order exists once
// the platform has answered, so a page that fails to open still leaves the payment tracked: the banner
// offers the page again. A checkout whose reply was lost or refused may still have created an order, so
// every attempt ends by reading the screen's lists again.
export function useCheckout(session: UiSession, afterAttempt: () => void): Checkout {
  const [method, setMethod] = useState<PaymentMethod>(INITIAL_METHOD);
  const [paying, setPaying] = useState(false);
  const [payError, setPayError] = useState('');
  // one checkout at a time, even for two clicks before the button shows that it is busy
  const running = useRef(false);
  // The attempt ends renders later (tracking may have ended meanwhile and reloaded the lists with new
  // inputs): it must reload what the screen shows then, not what it showed when the button was pressed.
  const latestAfterAttempt = useRef(afterAttempt);
  useEffect(() => {
    latestAfterAttempt.current = afterAttempt;
  });

  const pay = async () => {
    if (running.current) return;
    running.current = true;
    const chosen = effectiveMethod(method, session.paymentMethods);
    setPaying(true);
    setPayError('');
    try {
      let reply;
      try {
        reply = await platformApi.shop.checkout({ method: chosen, returnTo: 'launcher' });
      } catch (error) {
        setPayError(errorText(error));
        return;
      }
      session.payment.start({ id: reply.orderId, startedAt: Date.now(), checkoutUrl: reply.checkoutUrl, method: chosen });
      try {
        await bridge.openCheckout(reply.checkoutUrl);
      } catch (error) {
        setPayError(getLocaleHelpers().t('purchases.openFailed', { error: nativeErrorText(error) }));
      }
    } finally {
      running.current = false;
      setPaying(false);
      latestAfterAttempt.current();
    }
  };

  return { method, setMethod, paying, payError, pay };
}
