import { Notice } from '../../shared/kit/Notice';
import { useLocale } from '../locale/useLocale';

export function PurchasesClosed() {
  const { t } = useLocale();
  return (
    <Notice tone="info" title={t('purchases.closedTitle')}>
      {t('purchases.closed')}
    </Notice>
  );
}
