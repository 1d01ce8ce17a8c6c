import { useCallback, useRef, useState } from 'react';
import { isOutcomeUnknown } from '../../shared/api/outcome';
import { platformApi } from '../bridge/platformApi';
import type { UiSession } from '../session/UiSession';
import { signInOrRefresh } from '../view/NeedSignIn';
import { useBusySet } from '../view/useBusySet';
import { errorText } from '../view/errors';

type CartSession = Pick<UiSession, 'me' | 'hasToken' | 'refresh' | 'signIn'>;

export interface CartAdd {
  busy: ReadonlySet<string>;
  // the product this page put into the cart last, or null
  lastAdded: string | null;
  error: string;
  add: (productId: string) => void;
}

// Puts one of a product into the shared cart, one request per product at a time. Without an account it
// starts the sign-in (or a refresh, when only the account failed to load) and sends nothing. Adding the
// same product again sets its line to one again. When the outcome is unknown (the reply was lost or
// unreadable) the cart is read: a line the platform did put there counts as added, unless another add has
// started since.
export function useCartAdd(session: CartSession): CartAdd {
  const { busy, add: markBusy, remove } = useBusySet();
  const [lastAdded, setLastAdded] = useState<string | null>(null);
  const [error, setError] = useState('');
  // the rendered busy set lags a click behind; this one does not
  const running = useRef(new Set<string>());
  const latest = useRef(session);
  latest.current = session;
  const attempts = useRef(0);

  const add = useCallback(
    (productId: string) => {
      const current = latest.current;
      if (!current.me) {
        void signInOrRefresh(current);
        return;
      }
      if (running.current.has(productId)) return;
      running.current.add(productId);
      markBusy(productId);
      setError('');
      const attempt = ++attempts.current;
      platformApi.shop
        .setItem(productId, 1)
        .then(
          () => setLastAdded(productId),
          async (failure: unknown) => {
            setError(errorText(failure));
            if (!isOutcomeUnknown(failure)) return;
            const cart = await platformApi.shop.cart().catch(() => null);
            if (attempt !== attempts.current || !cart?.items.some((line) => line.productId === productId)) return;
            setLastAdded(productId);
            setError('');
          },
        )
        .finally(() => {
          running.current.delete(productId);
          remove(productId);
        });
    },
    [markBusy, remove],
  );

  return { busy, lastAdded, error, add };
}
