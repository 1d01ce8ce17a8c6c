import type { Product } from '../../shared/contract/commerce';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { Skeleton } from '../../shared/kit/Skeleton';
import { platformApi } from '../bridge/platformApi';
import { useLocale } from '../locale/useLocale';
import { PurchasesClosed } from '../commerce/PurchasesClosed';
import type { UiSession } from '../session/UiSession';
import { LiveRegion } from '../view/LiveRegion';
import { ResourceView } from '../view/ResourceView';
import { TestModeNotice } from '../view/TestModeNotice';
import { useResource } from '../view/useResource';
import { ProductCard } from './ProductCard';
import { useCartAdd } from './useCartAdd';

export interface ServerStoreProps {
  serverId: string;
  // demo servers sell nothing
  disabled: boolean;
  session: UiSession;
}

// The server's products, put into the cart shared with the web site. While the platform's payment facts
// are not known yet, products show without a way to buy and without the closed notice.
export function ServerStore({ serverId, disabled, session }: ServerStoreProps) {
  const { t } = useLocale();
  const products = useResource<Product[]>(() => platformApi.shop.products({ server: serverId }), [serverId], !disabled);
  const cart = useCartAdd(session);
  if (disabled) return null;
  const methods = session.paymentMethods;
  const offered = methods !== null && methods.length > 0;
  const closed = methods !== null && methods.length === 0;
  return (
    <section className="server-store">
      <h2>{t('products.title')}</h2>
      <ResourceView
        s={products}
        skeleton={<Skeleton height={80} />}
        isEmpty={(list) => list.length === 0}
        empty={<p className="kv-muted">{t('products.empty')}</p>}
      >
        {(list) => (
          <div className="kv-stack">
            <TestModeNotice session={session} />
            {closed && <PurchasesClosed />}
            <LiveRegion>{cart.error && <Notice tone="danger">{cart.error}</Notice>}</LiveRegion>
            {list.map((product) => (
              <ProductCard
                key={product.id}
                product={product}
                offered={offered}
                inCart={cart.lastAdded === product.id}
                busy={cart.busy.has(product.id)}
                onAdd={cart.add}
              />
            ))}
            {cart.lastAdded !== null && (
              <div>
                <Button variant="secondary" size="sm" onClick={() => session.go({ name: 'purchases' })}>
                  {t('products.checkout')}
                </Button>
              </div>
            )}
          </div>
        )}
      </ResourceView>
    </section>
  );
}
