import { useState, type MouseEvent } from 'react';
import type { Cart, CartLine } from '../../shared/contract/commerce';
import { Button } from '../../shared/kit/Button';
import { Icon } from '../../shared/kit/Icon';
import { Notice } from '../../shared/kit/Notice';
import { Skeleton } from '../../shared/kit/Skeleton';
import { bridge } from '../bridge/bridge';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { LiveRegion } from '../view/LiveRegion';
import { ResourceView } from '../view/ResourceView';
import type { ResourceState } from '../view/useResource';
import { methodsOffered, purchasesClosed } from './paymentChoice';
import { PaymentMethods } from './PaymentMethods';
import { PurchasesClosed } from './PurchasesClosed';
import type { CartRemoval } from './useCartRemoval';
import type { Checkout } from './useCheckout';

export interface CartCardProps {
  session: UiSession;
  cart: ResourceState<Cart>;
  removal: CartRemoval;
  checkout: Checkout;
}

function openTerms(event: MouseEvent<HTMLAnchorElement>) {
  event.preventDefault();
  bridge.openSite('/terms').catch(() => {});
}

export function CartCard({ session, cart, removal, checkout }: CartCardProps) {
  const { t, money } = useLocale();
  const [agreed, setAgreed] = useState(false);
  const [immediate, setImmediate] = useState(false);
  const methods = session.paymentMethods;
  const offered = methodsOffered(methods);

  const line = (item: CartLine) => {
    const busy = removal.busy.has(item.productId);
    return (
      // the line's texts are paragraphs: the web view's accessibility tree leaves out text boxes in a row
      <li key={item.productId} className="kv-row kv-between shop-line">
        <p>
          {item.product.title}
          {item.product.serverName && <span className="kv-faint"> · {item.product.serverName}</span>}
          {item.quantity > 1 && <span className="kv-faint"> × {item.quantity}</span>}
        </p>
        <div className="kv-row shop-line-end">
          <p>{money(item.lineTotalCents, item.product.currency)}</p>
          <button
            type="button"
            className="kv-icon-btn"
            aria-label={t('purchases.removeAria', { title: item.product.title })}
            disabled={busy}
            aria-busy={busy ? 'true' : undefined}
            onClick={() => void removal.remove(item)}
          >
            <Icon name="x" size={16} />
          </button>
        </div>
      </li>
    );
  };

  const payError = (
    <LiveRegion>{checkout.payError !== '' && <Notice tone="danger">{checkout.payError}</Notice>}</LiveRegion>
  );

  const content = (data: Cart) => {
    // The platform names in `problems` whatever keeps this cart from being paid, a cart of free items included.
    const payable = agreed && immediate && data.problems.length === 0 && session.payment.pending === null;
    return (
      <>
        <ul className="kv-stack shop-list" data-focus-items>
          {data.items.map(line)}
        </ul>
        <LiveRegion>{removal.error !== '' && <Notice tone="danger">{removal.error}</Notice>}</LiveRegion>
        {offered &&
          data.problems.map((problem) => (
            <Notice key={problem} tone="warning">
              {problem}
            </Notice>
          ))}
        <hr className="kv-divider" />
        <div className="kv-row kv-between">
          <strong>{t('purchases.total')}</strong>
          <strong>{money(data.totalCents, data.currency)}</strong>
        </div>
        {offered && (
          <div className="kv-stack">
            <PaymentMethods
              methods={methods}
              value={checkout.method}
              onChange={checkout.setMethod}
              disabled={checkout.paying}
            />
            <label className="kv-check">
              <input type="checkbox" checked={agreed} onChange={(event) => setAgreed(event.target.checked)} />
              <span>
                {t('purchases.agree')}{' '}
                <a href="/terms" onClick={openTerms}>
                  {t('purchases.terms')}
                </a>
              </span>
            </label>
            <label className="kv-check">
              <input type="checkbox" checked={immediate} onChange={(event) => setImmediate(event.target.checked)} />
              <span>{t('purchases.immediate')}</span>
            </label>
            {payError}
            <div>
              <Button icon="external" loading={checkout.paying} disabled={!payable} onClick={() => void checkout.pay()}>
                {t('purchases.pay')}
              </Button>
            </div>
          </div>
        )}
      </>
    );
  };

  return (
    <section className="kv-card kv-stack" data-focus-list>
      <h2>{t('purchases.cart')}</h2>
      {purchasesClosed(methods) && <PurchasesClosed />}
      <ResourceView
        s={cart}
        skeleton={<Skeleton height={60} />}
        isEmpty={(data) => data.items.length === 0}
        empty={
          // a checkout that failed after the platform had emptied the cart still says so
          <>
            <p className="kv-muted">{t('purchases.cartEmpty')}</p>
            {payError}
          </>
        }
      >
        {content}
      </ResourceView>
    </section>
  );
}
