import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { useRef } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import type { PaymentMethod } from '../../shared/contract/enums';
import { clientReplying } from '../bridge/checkedReplyFixture';
import { setLocale } from '../locale/localeStore';
import { restingTracker, sessionFixture } from '../root/sessionFixture';
import { useFocusRescue } from '../root/useFocusRescue';
import type { PaymentTracker, UiSession } from '../session/UiSession';
import { cartFixture, orderFixture, productFixture } from './commerceFixtures';
import { PurchasesScreen } from './PurchasesScreen';

const api = vi.hoisted(() => ({
  shop: { cart: vi.fn(), removeItem: vi.fn(), checkout: vi.fn() },
  me: { orders: vi.fn() },
}));
const native = vi.hoisted(() => ({ openCheckout: vi.fn(), openSite: vi.fn() }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));

const flush = () => act(async () => {});
const vip = productFixture();
const tag = productFixture({ id: 'p-tag', title: 'Chat tag', serverName: null, priceCents: 149 });
const CHECKOUT_URL = 'http://127.0.0.1:1/checkout/order-9?returnTo=launcher';

function tracker(over: Partial<PaymentTracker> = {}): PaymentTracker {
  return { ...restingTracker, start: vi.fn(), ...over };
}

async function show(over: Partial<UiSession> = {}) {
  const session = sessionFixture({ payment: tracker(), paymentMethods: ['card', 'crypto'], ...over });
  const view = render(<PurchasesScreen session={session} />);
  await flush();
  return { session, view };
}

const payButton = () => screen.queryByRole('button', { name: 'Proceed to payment' }) as HTMLButtonElement | null;
const consent = () => {
  fireEvent.click(screen.getByRole('checkbox', { name: /I accept the/ }));
  fireEvent.click(screen.getByRole('checkbox', { name: /delivered immediately/ }));
};

beforeEach(() => {
  setLocale('en');
  for (const fn of [...Object.values(api.shop), ...Object.values(api.me), ...Object.values(native)]) fn.mockReset();
  api.shop.cart.mockResolvedValue(cartFixture([{ product: vip }, { product: tag, quantity: 2 }]));
  api.me.orders.mockResolvedValue([]);
  api.shop.checkout.mockResolvedValue({ orderId: 'order-9', checkoutUrl: CHECKOUT_URL });
  native.openCheckout.mockResolvedValue(null);
  native.openSite.mockResolvedValue(null);
});

describe('paying', () => {
  it.each<[string, PaymentMethod[], PaymentMethod | null, PaymentMethod]>([
    ['card alone', ['card'], null, 'card'],
    ['crypto alone: the first offered method, not card', ['crypto'], null, 'crypto'],
    ['both, nothing chosen', ['card', 'crypto'], null, 'card'],
    ['both, crypto chosen', ['card', 'crypto'], 'crypto', 'crypto'],
    ['crypto first, nothing chosen: card is offered and was the first choice', ['crypto', 'card'], null, 'card'],
  ])('with %s the order uses the right method', async (_, methods, choose, expected) => {
    const { session } = await show({ paymentMethods: methods });
    const radios = screen.queryAllByRole('radio');
    expect(radios.length).toBe(methods.length < 2 ? 0 : methods.length);
    if (choose) fireEvent.click(screen.getByRole('radio', { name: new RegExp(choose === 'crypto' ? 'Cryptocurrency' : 'Card') }));
    consent();
    await act(async () => fireEvent.click(payButton()!));
    expect(api.shop.checkout).toHaveBeenCalledWith({ method: expected, returnTo: 'launcher' });
    expect(session.payment.start).toHaveBeenCalledWith({
      id: 'order-9',
      startedAt: expect.any(Number),
      checkoutUrl: CHECKOUT_URL,
      method: expected,
    });
    expect(native.openCheckout).toHaveBeenCalledWith(CHECKOUT_URL);
    // the cart is read again after every attempt
    expect(api.shop.cart).toHaveBeenCalledTimes(2);
  });

  it('sends one checkout for two quick clicks', async () => {
    let answer: (value: unknown) => void = () => {};
    api.shop.checkout.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    await show();
    consent();
    const button = payButton()!;
    act(() => {
      button.click();
      button.click();
    });
    await act(async () => answer({ orderId: 'order-9', checkoutUrl: CHECKOUT_URL }));
    expect(api.shop.checkout).toHaveBeenCalledTimes(1);
    expect(native.openCheckout).toHaveBeenCalledTimes(1);
  });

  it('lists the crypto notes when crypto is chosen, tied to its radio', async () => {
    await show();
    expect(screen.queryByText('You pay the network fees.')).toBeNull();
    fireEvent.click(screen.getByRole('radio', { name: /Cryptocurrency/ }));
    const radio = screen.getByRole('radio', { name: /Cryptocurrency/ });
    const note = document.getElementById(radio.getAttribute('aria-describedby')!)!;
    expect(within(note).getAllByRole('listitem').map((li) => li.textContent)).toHaveLength(4);
    expect(note.textContent).toContain('You pay the network fees.');
  });

  it('keeps the button off until both boxes are ticked, and while a payment is tracked', async () => {
    await show();
    expect(payButton()!.disabled).toBe(true);
    fireEvent.click(screen.getByRole('checkbox', { name: /I accept the/ }));
    expect(payButton()!.disabled).toBe(true);
    fireEvent.click(screen.getByRole('checkbox', { name: /delivered immediately/ }));
    expect(payButton()!.disabled).toBe(false);
  });

  it('keeps the button off while another payment is tracked', async () => {
    const pending = { id: 'order-1', startedAt: 0, checkoutUrl: CHECKOUT_URL, method: 'card' as const };
    await show({ payment: tracker({ pending }) });
    consent();
    expect(payButton()!.disabled).toBe(true);
  });

  it('shows a checkout failure under the consents and tracks nothing', async () => {
    api.shop.checkout.mockRejectedValue(new ApiError(409, 'cart_problems', 'Link your Steam account first.'));
    const { session } = await show();
    consent();
    await act(async () => fireEvent.click(payButton()!));
    expect(screen.getByRole('alert').textContent).toBe('Link your Steam account first.');
    expect(session.payment.start).not.toHaveBeenCalled();
    expect(native.openCheckout).not.toHaveBeenCalled();
  });

  it.each<[string, unknown]>([
    ['the reply was lost', new ApiError(0, 'network', 'x')],
    ['the platform refused it with 409', new ApiError(409, 'conflict', 'The order could not be created.')],
    ['the reply was not a checkout', new ApiError(400, 'bad_response', 'The KELU Velka server returned an invalid response.')],
  ])('after a checkout where %s, it says so and shows the order the platform may have made', async (_, failure) => {
    api.shop.checkout.mockRejectedValue(failure);
    const { session } = await show();
    consent();
    // the platform did create the order and empty the cart before the reply went missing
    api.shop.cart.mockResolvedValue(cartFixture([]));
    const made = orderFixture({ id: 'o-made', status: 'pending', paidAt: null, checkoutUrl: CHECKOUT_URL });
    api.me.orders.mockResolvedValue([made]);
    await act(async () => fireEvent.click(payButton()!));
    await flush();
    expect(session.payment.start).not.toHaveBeenCalled();
    expect(screen.getByText(/^Your cart is empty\./)).toBeTruthy();
    expect(screen.getByRole('alert').textContent).not.toBe('');
    expect(api.me.orders).toHaveBeenCalledTimes(2);
    expect(screen.getByRole('button', { name: 'Open payment page' })).toBeTruthy();
  });

  // "Stop waiting" can end tracking while open_checkout is still waiting for the browser: the screen's
  // lists then load again for the new count, and the attempt's own reload comes on top, in either order.
  // The platform empties the cart between the two, so only a reload made by whichever comes last shows it:
  // when the attempt ends last, its reload must be the one of the lists as they are then.
  it.each(['tracking ends first', 'open_checkout returns first'])('the cart settles on its state when %s', async (order) => {
    let opened: (value: null) => void = () => {};
    native.openCheckout.mockReturnValue(new Promise((resolve) => (opened = resolve)));
    const { session, view } = await show();
    consent();
    await act(async () => fireEvent.click(payButton()!));
    const endTracking = async () => {
      view.rerender(<PurchasesScreen session={{ ...session, payment: { ...session.payment, settled: 1 } }} />);
      await flush();
    };
    const returnFromBrowser = async () => {
      await act(async () => opened(null));
      await flush();
    };
    const [first, last] = order === 'tracking ends first' ? [endTracking, returnFromBrowser] : [returnFromBrowser, endTracking];
    await first();
    expect(screen.getByText('Chat tag')).toBeTruthy();
    api.shop.cart.mockResolvedValue(cartFixture([]));
    await last();
    expect(screen.queryByText('Loading…')).toBeNull();
    expect(screen.getByText(/^Your cart is empty\./)).toBeTruthy();
  });

  it('keeps tracking when the payment page cannot be opened, and says how to get back to it', async () => {
    native.openCheckout.mockRejectedValue({ code: 'browser', message: 'Не вдалося відкрити браузер' });
    const { session } = await show();
    consent();
    await act(async () => fireEvent.click(payButton()!));
    expect(session.payment.start).toHaveBeenCalled();
    expect(screen.getByRole('alert').textContent).toMatch(/^The order was created, but the payment page couldn't be opened \(.+\)/);
  });

  it('opens the terms on the web site instead of following the link', async () => {
    await show();
    const link = screen.getByRole('link', { name: 'terms of service' });
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    link.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
    expect(native.openSite).toHaveBeenCalledWith('/terms');
  });
});

describe('cart', () => {
  it('shows each line with its server, quantity and total, and the cart total', async () => {
    await show();
    const lines = screen.getAllByRole('listitem').map((li) => li.textContent);
    expect(lines).toEqual(['VIP for 30 days · Velka Rust | Main€4.99', 'Chat tag × 2€2.98']);
    expect(screen.getByText('€7.97')).toBeTruthy();
  });

  it('closed purchases: the notice, no consents, no pay button, problems hidden', async () => {
    api.shop.cart.mockResolvedValue(cartFixture([{ product: vip }], ['Payments are closed.']));
    await show({ paymentMethods: [] });
    expect(screen.getByText('Purchases are closed')).toBeTruthy();
    expect(screen.queryByRole('checkbox')).toBeNull();
    expect(payButton()).toBeNull();
    expect(screen.queryByText('Payments are closed.')).toBeNull();
  });

  it('shows the cart\'s problems as warnings and does not let it be paid', async () => {
    api.shop.cart.mockResolvedValue(cartFixture([{ product: vip }], ['Link your Minecraft account.']));
    await show();
    expect(screen.getByText('Link your Minecraft account.')).toBeTruthy();
    consent();
    expect(payButton()!.disabled).toBe(true);
  });

  // What keeps a cart from being paid is the platform's to say, in its problems: a total of nothing is not one.
  it('pays for a cart of free items like any other once both boxes are ticked', async () => {
    api.shop.cart.mockResolvedValue(cartFixture([{ product: productFixture({ priceCents: 0 }) }]));
    await show();
    expect(screen.getAllByText('€0.00')).toHaveLength(2);
    consent();
    expect(payButton()!.disabled).toBe(false);
    await act(async () => fireEvent.click(payButton()!));
    expect(api.shop.checkout).toHaveBeenCalledWith({ method: 'card', returnTo: 'launcher' });
    expect(native.openCheckout).toHaveBeenCalledWith(CHECKOUT_URL);
  });

  it.each<[string, unknown]>([
    ['a total', { ...cartFixture([{ product: vip }]), totalCents: -499 }],
    ['a line', cartFixture([{ product: vip, lineTotalCents: -499 }])],
  ])('takes a cart with %s below zero for an invalid response, with nothing to pay', async (_, reply) => {
    api.shop.cart.mockImplementation(() => clientReplying(reply).shop.cart());
    await show();
    expect(screen.getByText('The KELU Velka server returned an invalid response.')).toBeTruthy();
    expect(payButton()).toBeNull();
    expect(document.body.textContent).not.toMatch(/-€/);
  });

  it('says nothing of closing or methods while the platform facts are unknown', async () => {
    await show({ paymentMethods: null });
    expect(screen.queryByText('Purchases are closed')).toBeNull();
    expect(payButton()).toBeNull();
  });

  it('removes a line with one request at a time and shows the cart the platform answers', async () => {
    let answer: (value: unknown) => void = () => {};
    api.shop.removeItem.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    await show();
    const remove = screen.getByRole('button', { name: 'Remove “Chat tag” from the cart' }) as HTMLButtonElement;
    fireEvent.click(remove);
    fireEvent.click(remove);
    expect(api.shop.removeItem).toHaveBeenCalledTimes(1);
    expect(remove.disabled).toBe(true);
    await act(async () => answer(cartFixture([{ product: vip }])));
    expect(screen.queryByText('Chat tag')).toBeNull();
    expect(api.shop.cart).toHaveBeenCalledTimes(1);
  });

  it('keeps the place of a keyboard player: the focus goes to the line before, then to the cart', async () => {
    function Screen() {
      const main = useRef<HTMLElement>(null);
      useFocusRescue(main);
      return (
        <main ref={main}>
          <PurchasesScreen session={sessionFixture({ payment: tracker(), paymentMethods: ['card'] })} />
        </main>
      );
    }
    render(<Screen />);
    await flush();
    const removeButton = (title: string) => screen.getByRole('button', { name: `Remove “${title}” from the cart` });
    api.shop.removeItem.mockResolvedValueOnce(cartFixture([{ product: vip }]));
    removeButton('Chat tag').focus();
    await act(async () => fireEvent.click(removeButton('Chat tag')));
    await flush();
    expect(document.activeElement).toBe(removeButton(vip.title));
    api.shop.removeItem.mockResolvedValueOnce(cartFixture([]));
    await act(async () => fireEvent.click(removeButton(vip.title)));
    await flush();
    expect(document.activeElement).toBe(screen.getByRole('heading', { name: 'Cart' }).closest('section'));
  });

  it('names the product when the platform refuses a removal, and reads nothing again', async () => {
    api.shop.removeItem.mockRejectedValue(new ApiError(409, 'cart_locked', 'The cart is being paid.'));
    await show();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Remove “Chat tag” from the cart' })));
    expect(screen.getByRole('alert').textContent).toBe("Couldn't remove “Chat tag” from the cart. The cart is being paid.");
    expect(screen.getByText('Chat tag')).toBeTruthy();
    expect(api.shop.cart).toHaveBeenCalledTimes(1);
  });

  // The platform may have removed the line before the reply was lost: the cart is read again, and the
  // error stays only while the line does.
  describe.each<[string, ApiError]>([
    ['the connection dropped', new ApiError(0, 'network', 'x')],
    ['the reply could not be read', new ApiError(400, 'bad_response', 'x')],
    ['the reply was too large', new ApiError(400, 'response_too_large', 'x')],
    ['the gateway timed out', new ApiError(504, 'http_error', 'x')],
  ])('after a removal where %s', (_, failure) => {
    it.each<[string, Parameters<typeof cartFixture>[0], string | null]>([
      ['shows the line gone once the platform had removed it', [{ product: vip }], null],
      ['keeps the line and names it when the platform had not', [{ product: vip }, { product: tag, quantity: 2 }], 'Chat tag'],
    ])('%s', async (_, platformCart, still) => {
      api.shop.removeItem.mockRejectedValue(failure);
      await show();
      api.shop.cart.mockResolvedValue(cartFixture(platformCart));
      await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Remove “Chat tag” from the cart' })));
      await flush();
      expect(api.shop.cart).toHaveBeenCalledTimes(2);
      expect(screen.queryByText('Chat tag') !== null).toBe(still !== null);
      expect(screen.queryByText(/^Couldn't remove “Chat tag” from the cart\. /) !== null).toBe(still !== null);
    });
  });

  it('loads cart and history again when tracking ends', async () => {
    const { session, view } = await show();
    view.rerender(<PurchasesScreen session={{ ...session, payment: { ...session.payment, settled: 1 } }} />);
    await flush();
    expect(api.shop.cart).toHaveBeenCalledTimes(2);
    expect(api.me.orders).toHaveBeenCalledTimes(2);
  });
});

describe('history', () => {
  it('lists orders with items, total, method and status, and offers the payment page of unfinished ones', async () => {
    api.me.orders.mockResolvedValue([
      orderFixture({ id: 'o-pending', status: 'pending', paidAt: null, checkoutUrl: 'http://127.0.0.1:1/checkout/o-pending' }),
      orderFixture({ id: 'o-tracked', status: 'pending', paidAt: null, checkoutUrl: CHECKOUT_URL }),
      orderFixture({ id: 'o-donation', kind: 'donation', items: [], totalCents: 1000 }),
      orderFixture({ id: 'o-odd', status: 'on_hold' as never, items: [], method: 'crypto', paidAt: null }),
    ]);
    const pending = { id: 'o-tracked', startedAt: 0, checkoutUrl: CHECKOUT_URL, method: 'card' as const };
    await show({ payment: tracker({ pending }) });
    const table = screen.getByRole('table', { name: 'Your orders' });
    const rows = within(table).getAllByRole('row').slice(1).map((row) =>
      within(row).getAllByRole('cell').slice(1).map((cell) => cell.textContent),
    );
    expect(rows).toEqual([
      ['VIP for 30 days', '€4.99Card', 'Awaiting paymentOpen payment page'],
      ['VIP for 30 days', '€4.99Card', 'Awaiting payment'],
      ['Donation', '€10.00Card', 'Paid'],
      ['—', '€4.99Cryptocurrency', 'on_hold'],
    ]);
    expect(screen.getByText(/Cryptocurrency payments are refunded/)).toBeTruthy();

    native.openCheckout.mockRejectedValue({ code: 'bad_url', message: 'x' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Open payment page' })));
    expect(native.openCheckout).toHaveBeenCalledWith('http://127.0.0.1:1/checkout/o-pending');
    expect(screen.getByRole('alert').textContent).toBe("This link doesn't look like a KELU Velka payment page.");
  });

  it.each<[string, unknown]>([
    ['null', null],
    ['an object', { orders: [] }],
  ])('shows a reply of %s as an invalid response with Try again, not as no orders', async (_, reply) => {
    api.me.orders.mockImplementation(() => clientReplying(reply).me.orders());
    await show();
    const history = screen.getByRole('heading', { name: 'Order history' }).parentElement!;
    expect(within(history).getByText('The KELU Velka server returned an invalid response.')).toBeTruthy();
    expect(within(history).getByRole('button', { name: 'Try again' })).toBeTruthy();
    expect(screen.queryByText('No orders yet')).toBeNull();
  });

  it('shows the empty panel without orders', async () => {
    await show();
    expect(screen.getByRole('heading', { name: 'No orders yet' })).toBeTruthy();
    expect(screen.queryByText(/Cryptocurrency payments are refunded/)).toBeNull();
  });
});
