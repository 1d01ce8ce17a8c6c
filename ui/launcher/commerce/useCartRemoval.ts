import { useRef, useState } from 'react';
import type { Cart, CartLine } from '../../shared/contract/commerce';
import { platformApi } from '../bridge/platformApi';
import { getLocaleHelpers } from '../locale/localeHelpers';
import { errorText } from '../view/errors';
import { useBusySet, type BusySet } from '../view/useBusySet';

export interface CartRemoval {
  busy: BusySet['busy'];
  error: string;
  remove: (line: CartLine) => Promise<void>;
}

// Removes cart lines, one request per product at a time; the platform's answer is the cart to show.
export function useCartRemoval(showCart: (cart: Cart) => void): CartRemoval {
  const { busy, add, remove: done } = useBusySet();
  const running = useRef(new Set<string>());
  const [error, setError] = useState('');

  const remove = async (line: CartLine) => {
    const id = line.productId;
    if (running.current.has(id)) return;
    running.current.add(id);
    add(id);
    setError('');
    try {
      showCart(await platformApi.shop.removeItem(id));
    } catch (failure) {
      setError(getLocaleHelpers().t('purchases.removeFailed', { title: line.product.title, error: errorText(failure) }));
    } finally {
      running.current.delete(id);
      done(id);
    }
  };

  return { busy, error, remove };
}
