import { Button } from '../../../shared/kit/Button';
import { Notice } from '../../../shared/kit/Notice';
import { useLocale } from '../../locale/useLocale';
import { PaymentBanner } from '../../payment/PaymentBanner';
import type { PaymentTracker } from '../../session/UiSession';
import { LiveRegion } from '../../view/LiveRegion';
import { SignInWaiting } from '../gates/SignInWaiting';

export interface BannersProps {
  offline: boolean;
  signingIn: boolean;
  notice: string;
  retrying: boolean;
  onRetry: () => void;
  onCancelSignIn: () => void;
  payment: PaymentTracker;
}

// What concerns every screen, above whichever one shows.
export function Banners({ offline, signingIn, notice, retrying, onRetry, onCancelSignIn, payment }: BannersProps) {
  const { t } = useLocale();
  const paymentShown = payment.pending !== null || payment.result !== null;
  if (!offline && !signingIn && notice === '' && !paymentShown) return null;
  return (
    <div className="banners">
      {offline && (
        <div className="banner-row">
          <LiveRegion>
            <Notice tone="warning">{t('offline.banner')}</Notice>
          </LiveRegion>
          <Button variant="ghost" size="sm" loading={retrying} onClick={onRetry}>
            {t('common.retry')}
          </Button>
        </div>
      )}
      {signingIn && <SignInWaiting onCancel={onCancelSignIn} />}
      {notice !== '' && (
        <LiveRegion>
          <Notice tone="danger">{notice}</Notice>
        </LiveRegion>
      )}
      {/* a fresh banner for each payment, so nothing of the last one's state carries over */}
      {paymentShown && <PaymentBanner key={payment.pending?.id ?? 'none'} payment={payment} />}
    </div>
  );
}
