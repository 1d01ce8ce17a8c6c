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
  const price = money(product.priceCents, 'EUR');
  return (
    <div className="kv-card kv-card-tight product-card">
      <div className="product-text">
        {/* the card's lines are paragraphs: the web view's accessibility tree leaves out text boxes laid
            out in a grid or a row */}
        <p className="kv-row kv-gap-8">
          <strong lang={langAttr(product.lang)}>{product.title}</strong>
          <LangBadge lang={product.lang} />
        </p>
        <p className="kv-faint kv-small">
          {product.durationDays !== null ? tn('products.days', product.durationDays) : t('common.permanent')}
          {linked}
        </p>
        {offered && !product.available && product.unavailableReason && (
          <p className="kv-fine">{product.unavailableReason}</p>
        )}
      </div>
      <div className="product-buy">
        <p className="kv-price">{price}</p>
        {offered && (
          <Button
            size="sm"
            variant={inCart ? 'secondary' : 'primary'}
            loading={busy}
            disabled={!product.available || !inApp}
            onClick={() => onAdd(product.id)}
            // every card has this button: its name carries the product's, and its price
            aria-label={`${label}: ${product.title}, ${price}`}
          >
            {label}
          </Button>
        )}
      </div>
    </div>
  );
}
