import type { Product } from '../../shared/contract/commerce';
import { Button } from '../../shared/kit/Button';
import { inApp } from '../bridge/inApp';
import { useLocale } from '../locale/useLocale';
import { LangBadge } from '../view/LangBadge';
import { langAttr } from '../view/langAttr';

export interface ProductCardProps {
  product: Product;
  // the platform offers a way to pay: products can go into the cart
  offered: boolean;
  inCart: boolean;
  busy: boolean;
  onAdd: (productId: string) => void;
}

export function ProductCard({ product, offered, inCart, busy, onAdd }: ProductCardProps) {
  const { t, tn, money } = useLocale();
  const linked =
    product.requiresLinkedAccount === 'steam'
      ? t('products.needSteam')
      : product.requiresLinkedAccount === 'minecraft'
        ? t('products.needMinecraft')
        : '';
  const label = t(inCart ? 'products.inCart' : 'products.addToCart');
  return (
    <div className="kv-card kv-card-tight product-card">
      <div className="product-text">
        <div className="kv-row kv-gap-8">
          <strong lang={langAttr(product.lang)}>{product.title}</strong>
          <LangBadge lang={product.lang} />
        </div>
        <div className="kv-faint kv-small">
          {product.durationDays !== null ? tn('products.days', product.durationDays) : t('common.permanent')}
          {linked}
        </div>
        {offered && !product.available && product.unavailableReason && (
          <div className="kv-fine">{product.unavailableReason}</div>
        )}
      </div>
      <div className="product-buy">
        <span className="kv-price">{money(product.priceCents, 'EUR')}</span>
        {offered && (
          <Button
            size="sm"
            variant={inCart ? 'secondary' : 'primary'}
            loading={busy}
            disabled={!product.available || !inApp}
            onClick={() => onAdd(product.id)}
            // every card has this button: its name carries the product's
            aria-label={`${label}: ${product.title}`}
          >
            {label}
          </Button>
        )}
      </div>
    </div>
  );
}
