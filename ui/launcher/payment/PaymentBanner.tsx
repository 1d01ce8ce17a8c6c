import { useState } from 'react';
import { Button } from '../../shared/kit/Button';
import { Notice, type NoticeTone } from '../../shared/kit/Notice';
import { bridge } from '../bridge/bridge';
import { nativeErrorText } from '../bridge/errors';
import { statusLabel, orderStatusLabels } from '../commerce/statusTables';
import { useLocale } from '../locale/useLocale';
import type { LocaleHelpers } from '../locale/localeHelpers';
import type { PaymentResult, PaymentTracker } from '../session/UiSession';

export interface PaymentBannerProps {
  payment: PaymentTracker;
}

function resultNotice(t: LocaleHelpers['t'], result: PaymentResult): { tone: NoticeTone; title: string; text: string } {
  switch (result.kind) {
    case 'final': {
      const { order } = result;
      const label = statusLabel(orderStatusLabels, order.status);
      const paid = order.status === 'paid';
      const text = paid ? 'payment.paid' : order.method === 'crypto' ? 'payment.notCompletedCrypto' : 'payment.notCompleted';
      return { tone: paid ? 'success' : 'warning', title: label ? t(label.label) : '', text: t(text) };
    }
    case 'timeout':
      return {
        tone: 'warning',
        title: t('payment.timeout.title'),
        text: t(result.method === 'crypto' ? 'payment.timeout.bodyCrypto' : 'payment.timeout.body'),
      };
    case 'error':
      return { tone: 'danger', title: t('payment.error.title'), text: `${result.message} ${t('payment.error.tail')}` };
  }
}

// Above every screen: the payment being waited for, or how the last one ended.
export function PaymentBanner({ payment }: PaymentBannerProps) {
  const { t } = useLocale();
  const [reopenError, setReopenError] = useState('');
  const { pending, result } = payment;

  if (pending) {
    const reopen = () => {
      setReopenError('');
      bridge.openCheckout(pending.checkoutUrl).catch((error: unknown) => setReopenError(nativeErrorText(error)));
    };
    return (
      <div className="kv-stack kv-gap-8">
        <div className="banner-row">
          <Notice tone="info" title={t('payment.waiting.title')}>
            {t(pending.method === 'crypto' ? 'payment.waiting.bodyCrypto' : 'payment.waiting.body')}
          </Notice>
          <Button variant="secondary" size="sm" icon="external" onClick={reopen}>
            {t('payment.reopen')}
          </Button>
          <Button variant="ghost" size="sm" onClick={payment.stopWaiting}>
            {t('payment.stopWaiting')}
          </Button>
        </div>
        {reopenError !== '' && <Notice tone="danger">{reopenError}</Notice>}
      </div>
    );
  }

  if (!result) return null;
  const notice = resultNotice(t, result);
  return (
    <div className="banner-row">
      <Notice tone={notice.tone} title={notice.title}>
        {notice.text}
      </Notice>
      <Button variant="ghost" size="sm" onClick={payment.dismiss}>
        {t('common.close')}
      </Button>
    </div>
  );
}
