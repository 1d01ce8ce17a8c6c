import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { orderFixture } from '../commerce/commerceFixtures';
import { setLocale } from '../locale/localeStore';
import { restingTracker } from '../root/sessionFixture';
import type { PaymentResult, PaymentTracker } from '../session/UiSession';
import { PaymentBanner } from './PaymentBanner';

const native = vi.hoisted(() => ({ openCheckout: vi.fn() }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));

const tracker = (over: Partial<PaymentTracker>): PaymentTracker => ({
  ...restingTracker,
  stopWaiting: vi.fn(),
  dismiss: vi.fn(),
  ...over,
});
const notice = () => document.querySelector('.kv-notice') as HTMLElement;

beforeEach(() => {
  setLocale('en');
  native.openCheckout.mockReset();
});

describe('after a payment', () => {
  it.each<[string, PaymentResult, string, string]>([
    ['paid', { kind: 'final', order: orderFixture() }, 'success', 'Paid Payment received. Your items will be delivered shortly.'],
    [
      'expired card',
      { kind: 'final', order: orderFixture({ status: 'expired' }) },
      'warning',
      "Expired The payment wasn't completed. You can try again from your cart.",
    ],
    [
      'failed crypto',
      { kind: 'final', order: orderFixture({ status: 'failed', method: 'crypto' }) },
      'warning',
      "Failed The crypto payment wasn't completed. If you've already sent funds, contact support with the order details.",
    ],
    [
      'a status outside the table: no title',
      { kind: 'final', order: orderFixture({ status: 'on_hold' as never }) },
      'warning',
      "The payment wasn't completed. You can try again from your cart.",
    ],
    [
      'timeout, crypto',
      { kind: 'timeout', method: 'crypto' },
      'warning',
      "Still no payment confirmation Crypto payments can take longer to confirm. Check the order's status in your purchase history later.",
    ],
    [
      'error',
      { kind: 'error', message: 'No such order.' },
      'danger',
      "Couldn't check the payment No such order. Check the order's status in your purchase history.",
    ],
  ])('%s', (_, result, tone, text) => {
    const payment = tracker({ result });
    render(<PaymentBanner payment={payment} />);
    expect(notice().className).toBe(`kv-notice kv-notice-${tone}`);
    expect(notice().textContent).toBe(text);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(payment.dismiss).toHaveBeenCalled();
  });

  it('shows nothing without a payment or a result', () => {
    const { container } = render(<PaymentBanner payment={restingTracker} />);
    expect(container.innerHTML).toBe('');
  });
});

describe('while waiting', () => {
  const pending = { id: 'o-1', startedAt: 0, checkoutUrl: 'http://127.0.0.1:1/checkout/o-1', method: 'crypto' as const };

  it('tells how to pay, reopens the page and shows why it could not, and stops waiting', async () => {
    const payment = tracker({ pending });
    render(<PaymentBanner payment={payment} />);
    expect(notice().textContent).toMatch(/^Waiting for payment Complete the payment in your browser\. Crypto payments/);

    native.openCheckout.mockRejectedValueOnce({ code: 'browser', message: 'x' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Open the payment page again' })));
    expect(native.openCheckout).toHaveBeenCalledWith(pending.checkoutUrl);
    expect(screen.getByRole('alert')).toBeTruthy();
    native.openCheckout.mockResolvedValueOnce(null);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Open the payment page again' })));
    expect(screen.queryByRole('alert')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Stop waiting' }));
    expect(payment.stopWaiting).toHaveBeenCalled();
  });
});
