import './commerce.css';
import { platformApi } from '../bridge/platformApi';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { TestModeNotice } from '../view/TestModeNotice';
import { useResource } from '../view/useResource';
import { CartCard } from './CartCard';
import { OrderHistory } from './OrderHistory';
import { useCartRemoval } from './useCartRemoval';
import { useCheckout } from './useCheckout';

export interface PurchasesScreenProps {
  session: UiSession;
}

// The cart shared with the web site, paying for it in the browser, and the order history. Both lists
// load again whenever a tracked payment ends.
export function PurchasesScreen({ session }: PurchasesScreenProps) {
  const { t } = useLocale();
  const { settled } = session.payment;
  const cart = useResource(() => platformApi.shop.cart(), [settled]);
  const orders = useResource(() => platformApi.me.orders(), [settled]);
  const removal = useCartRemoval(cart);
  const checkout = useCheckout(session, () => {
    void cart.reload();
    void orders.reload();
  });

  return (
    <div className="kv-stack">
      <div>
        <h1>{t('nav.purchases')}</h1>
        <p className="lead">{t('purchases.lead')}</p>
      </div>
      <TestModeNotice session={session} />
      <CartCard session={session} cart={cart} removal={removal} checkout={checkout} />
      <OrderHistory orders={orders} trackedId={session.payment.pending?.id ?? null} />
    </div>
  );
}
