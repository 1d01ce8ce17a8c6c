import { render } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { orderFixture } from '../../commerce/commerceFixtures';
import { setLocale } from '../../locale/localeStore';
import type { PaymentTracker } from '../../session/UiSession';
import { restingTracker } from '../sessionFixture';
import { Banners } from './Banners';

vi.mock('../../bridge/bridge', () => ({ bridge: { openCheckout: vi.fn() } }));

const pending = { id: 'order-1', startedAt: 0, checkoutUrl: 'https://pay.test/1', method: 'card' as const };

function banners(payment: Partial<PaymentTracker>) {
  return (
    <Banners
      offline={false}
      signingIn={false}
      notice=""
      retrying={false}
      onRetry={() => {}}
      onCancelSignIn={() => {}}
      payment={{ ...restingTracker, ...payment }}
    />
  );
}

const region = (live: string) => document.querySelector(`.banners [aria-live="${live}"]`) as HTMLElement;

beforeEach(() => setLocale('en'));

describe('payment banners', () => {
  // Regions that appear together with their text are often not read out: both are there from the start.
  it('read the waiting and the outcome out politely and a failure at once, from regions always present', () => {
    const { rerender } = render(banners({}));
    expect(region('polite').getAttribute('role')).toBe('status');
    expect(region('polite').textContent).toBe('');
    expect(region('assertive').textContent).toBe('');
    expect(document.querySelector('.banners')?.classList.contains('banners-idle')).toBe(true);

    const polite = region('polite');
    const assertive = region('assertive');
    rerender(banners({ pending }));
    expect(polite.textContent).toContain('Waiting for payment');
    rerender(banners({ result: { kind: 'final', order: orderFixture() } }));
    expect(polite.textContent).toContain('Paid');
    expect(assertive.textContent).toBe('');
    rerender(banners({ result: { kind: 'error', message: 'No such order.' } }));
    expect(polite.textContent).toBe('');
    expect(assertive.textContent).toContain('No such order.');
    expect(region('polite')).toBe(polite);
    expect(region('assertive')).toBe(assertive);
    expect(document.querySelector('.banners')?.classList.contains('banners-idle')).toBe(false);
  });
});
