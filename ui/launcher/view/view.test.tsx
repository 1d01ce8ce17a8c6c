import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import { fillPlaceholders } from '../../shared/i18n/fillPlaceholders';
import { languageNamesIn } from '../../shared/i18n/localeFacts';
import { currentLocale, setLocale } from '../locale/localeStore';
import { launcherTexts } from '../texts';
import { errorText, isUnauthorizedError, isUnavailableError } from './errors';
import { LangBadge } from './LangBadge';
import { langAttr } from './langAttr';
import { LanguageSelect } from './LanguageSelect';
import { NeedSignIn, signInOrRefresh } from './NeedSignIn';
import { TestModeNotice, testModeKeys } from './TestModeNotice';
import { useBusySet } from './useBusySet';
import { useDebounced } from './useDebounced';

beforeEach(() => setLocale('en'));
afterEach(() => vi.useRealTimers());

describe('errorText', () => {
  it.each([
    [new ApiError(0, 'network', 'No connection to the server'), "Can't reach the KELU Velka server."],
    [new ApiError(409, 'conflict', 'Already in the cart'), 'Already in the cart'],
    [{ code: 'browser', message: 'Не вдалося відкрити браузер' }, "Couldn't open the browser."],
    [{ message: 'plain' }, 'plain'],
    [new Error('thrown'), 'thrown'],
    ['text', 'Something went wrong.'],
    [null, 'Something went wrong.'],
    [undefined, 'Something went wrong.'],
  ])('%s -> %j', (error, expected) => {
    expect(errorText(error)).toBe(expected);
  });

  it.each([
    [new ApiError(503, 'x', 'x'), true, false],
    [new ApiError(401, 'x', 'x'), false, true],
    [{ status: 503 }, false, false],
  ])('%s: unavailable %s, unauthorized %s', (error, unavailable, unauthorized) => {
    expect([isUnavailableError(error), isUnauthorizedError(error)]).toEqual([unavailable, unauthorized]);
  });
});

describe('LanguageSelect', () => {
  it('lists the three languages by their own names and switches on choice', () => {
    render(<LanguageSelect id="language" />);
    const select = screen.getByRole('combobox', { name: launcherTexts.en['language.label'] }) as HTMLSelectElement;
    expect(select.id).toBe('language');
    expect(Array.from(select.options).map((o) => [o.value, o.lang])).toEqual([
      ['uk', 'uk'],
      ['en', 'en'],
      ['es', 'es'],
    ]);
    fireEvent.change(select, { target: { value: 'es' } });
    expect(currentLocale()).toBe('es');
    expect(select.value).toBe('es');
  });
});

describe('LangBadge and langAttr', () => {
  it('names the language in the interface language', () => {
    act(() => setLocale('uk'));
    render(<LangBadge lang="en" />);
    const expected = fillPlaceholders(launcherTexts.uk['lang.onlyIn'], { language: languageNamesIn.uk.en });
    expect(screen.getByText(expected).className).toBe('kv-badge');
  });

  it.each([[''], [null], ['en']])('shows nothing for %j in English', (lang) => {
    const { container } = render(<LangBadge lang={lang} />);
    expect(container.innerHTML).toBe('');
    expect(langAttr(lang)).toBeUndefined();
  });

  it('marks text in another language', () => {
    expect(langAttr('es')).toBe('es');
  });
});

function session(over: Partial<Parameters<typeof NeedSignIn>[0]['session']> = {}) {
  return {
    hasToken: false,
    retrying: false,
    signingIn: false,
    refresh: vi.fn(async () => null),
    signIn: vi.fn(async () => {}),
    ...over,
  };
}

describe('NeedSignIn', () => {
  it('offers a retry when a token is stored', () => {
    const s = session({ hasToken: true, retrying: true });
    render(<NeedSignIn session={s} />);
    expect(screen.getByRole('heading').textContent).toBe('No connection');
    expect(screen.getByRole('button', { name: 'Try again' }).getAttribute('aria-busy')).toBe('true');
  });

  it('offers browser sign-in otherwise, disabled in the browser preview', () => {
    render(<NeedSignIn session={session()} />);
    expect(screen.getByRole('heading').textContent).toBe('Sign-in required');
    expect((screen.getByRole('button', { name: 'Sign in with your browser' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
  });

  it.each([
    [true, 'refresh'],
    [false, 'signIn'],
  ] as const)('signInOrRefresh with a token %s calls %s', async (hasToken, called) => {
    const s = session({ hasToken });
    await signInOrRefresh(s);
    expect(s[called]).toHaveBeenCalledTimes(1);
  });
});

describe('test mode', () => {
  it.each([
    [{ paymentsTestMode: false, paymentProvider: 'wayforpay', cryptoProvider: 'coingate' }, []],
    [{ paymentsTestMode: true, paymentProvider: null, cryptoProvider: null }, ['payment.testMode']],
    [
      { paymentsTestMode: true, paymentProvider: 'wayforpay', cryptoProvider: 'coingate' },
      ['payment.testMode', 'payment.testModeWayForPay', 'payment.testModeCoinGate'],
    ],
    [{ paymentsTestMode: true, paymentProvider: 'other', cryptoProvider: 'coingate' }, ['payment.testMode', 'payment.testModeCoinGate']],
  ])('%j -> %j', (facts, keys) => {
    expect(testModeKeys(facts)).toEqual(keys);
  });

  it('joins the texts in one warning', () => {
    const { container, rerender } = render(
      <TestModeNotice session={{ paymentsTestMode: true, paymentProvider: 'wayforpay', cryptoProvider: 'coingate' }} />,
    );
    expect(screen.getByRole('note').textContent).toBe(
      'Test mode: payments are not real and no money is charged. The WayForPay store is not activated yet: payments are returned to the payer. Cryptocurrency: CoinGate test network.',
    );
    rerender(<TestModeNotice session={{ paymentsTestMode: false, paymentProvider: null, cryptoProvider: null }} />);
    expect(container.innerHTML).toBe('');
  });
});

describe('useBusySet', () => {
  it('makes a new set on every change and keeps its operations', () => {
    const { result } = renderHook(() => useBusySet());
    const { add, remove, busy } = result.current;
    act(() => add('a'));
    expect(result.current.busy).not.toBe(busy);
    expect([...result.current.busy]).toEqual(['a']);
    act(() => remove('a'));
    expect(result.current.busy.size).toBe(0);
    expect(result.current.add).toBe(add);
    expect(result.current.remove).toBe(remove);
  });
});

describe('useDebounced', () => {
  it('answers the value once it stopped changing for the delay', () => {
    vi.useFakeTimers();
    const { result, rerender } = renderHook(({ v }) => useDebounced(v, 300), { initialProps: { v: 'a' } });
    expect(result.current).toBe('a');
    rerender({ v: 'ab' });
    act(() => vi.advanceTimersByTime(200));
    rerender({ v: 'abc' });
    act(() => vi.advanceTimersByTime(299));
    expect(result.current).toBe('a');
    act(() => vi.advanceTimersByTime(1));
    expect(result.current).toBe('abc');
  });
});
