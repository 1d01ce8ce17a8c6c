import { Notice } from '../../shared/kit/Notice';
import { useLocale } from '../locale/useLocale';

// Shown where products are sold while the platform offers no way to pay.
export function PurchasesClosed() {
  const { t } = useLocale();
  return (
    <Notice tone="info" title={t('purchases.closedTitle')}>
      {t('purchases.closed')}
    </Notice>
  );
}
