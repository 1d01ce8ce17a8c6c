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

// What concerns every screen, above whichever one shows. The payment's live regions are always in the
// page, since a region that appears together with its text is often not read out at all.
export function Banners({ offline, signingIn, notice, retrying, onRetry, onCancelSignIn, payment }: BannersProps) {
  const { t } = useLocale();
  const paymentShown = payment.pending !== null || payment.result !== null;
  // a failed payment is read out at once, its other states politely
  const paymentFailed = payment.pending === null && payment.result?.kind === 'error';
  const idle = !offline && !signingIn && notice === '' && !paymentShown;
  // a fresh banner for each payment, so nothing of the last one's state carries over
  const paymentBanner = paymentShown && <PaymentBanner key={payment.pending?.id ?? 'none'} payment={payment} />;
  return (
    <div className={idle ? 'banners banners-idle' : 'banners'}>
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
      <LiveRegion>{!paymentFailed && paymentBanner}</LiveRegion>
      <div className="live" aria-live="assertive">
        {paymentFailed && paymentBanner}
      </div>
    </div>
  );
}
