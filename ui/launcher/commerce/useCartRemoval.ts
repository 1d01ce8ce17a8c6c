import { useRef, useState } from 'react';
import { isOutcomeUnknown } from '../../shared/api/outcome';
import type { Cart, CartLine } from '../../shared/contract/commerce';
import { platformApi } from '../bridge/platformApi';
import { getLocaleHelpers } from '../locale/localeHelpers';
import { errorText } from '../view/errors';
import type { ResourceState } from '../view/useResource';
import { useBusySet, type BusySet } from '../view/useBusySet';

export interface CartRemoval {
  busy: BusySet['busy'];
  error: string;
  remove: (line: CartLine) => Promise<void>;
}

// Removes cart lines, one request per product at a time; the platform's answer is the cart to show. A
// removal whose outcome is unknown (the reply was lost or unreadable) may have gone through, so the cart
// is read again; its error stays on show only while the line is still in the cart.
export function useCartRemoval(cart: Pick<ResourceState<Cart>, 'data' | 'setData' | 'reload'>): CartRemoval {
  const { busy, add, remove: done } = useBusySet();
  const running = useRef(new Set<string>());
  const [failed, setFailed] = useState<{ id: string; text: string } | null>(null);

  const remove = async (line: CartLine) => {
    const id = line.productId;
    if (running.current.has(id)) return;
    running.current.add(id);
    add(id);
    setFailed(null);
    try {
      cart.setData(await platformApi.shop.removeItem(id));
    } catch (failure) {
      const title = line.product.title;
      setFailed({ id, text: getLocaleHelpers().t('purchases.removeFailed', { title, error: errorText(failure) }) });
      if (isOutcomeUnknown(failure)) void cart.reload();
    } finally {
      running.current.delete(id);
      done(id);
    }
  };

  const stillThere = failed !== null && cart.data?.items.some((item) => item.productId === failed.id) === true;
  return { busy, error: stillThere ? failed.text : '', remove };
}
