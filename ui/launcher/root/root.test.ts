import { describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import { localeHelpers } from '../locale/localeHelpers';
import type { Route } from '../session/UiSession';
import { errorText, isInvalidReplyError, isUnauthorizedError, isUnavailableError } from '../view/errors';
import { applyBootOutcome, runBoot, signedOutAccount, type AccountState, type BootOutcome } from './boot';
import { isEditableTarget } from './isEditableTarget';
import { navigateBack, navigateTo, readSection, sameRoute, startAt } from './navigation';
import { newsCountLabel } from './navSections';
import { userFixture } from './sessionFixture';

const texts = {
  nativeErrorText: (error: unknown) => `native:${(error as { code: string }).code}`,
  errorText,
  isUnavailable: isUnavailableError,
  isUnauthorized: isUnauthorizedError,
  isInvalidReply: isInvalidReplyError,
};

describe('boot', () => {
  it.each<[string, () => Promise<boolean>, () => Promise<unknown>, BootOutcome['kind']]>([
    ['the status check fails', () => Promise.reject({ code: 'keyring' }), () => Promise.resolve(userFixture), 'statusFailed'],
    ['no token is stored', () => Promise.resolve(false), () => Promise.reject(new Error('not asked')), 'noToken'],
    ['the account loads', () => Promise.resolve(true), () => Promise.resolve(userFixture), 'user'],
    ['the account does not load', () => Promise.resolve(true), () => Promise.reject(new ApiError(0, 'network', 'x')), 'meFailed'],
  ])('%s', async (_, authStatus, me, kind) => {
    const meSpy = vi.fn(me);
    const outcome = await runBoot({ authStatus, me: meSpy as () => Promise<typeof userFixture> });
    expect(outcome.kind).toBe(kind);
    expect(meSpy).toHaveBeenCalledTimes(kind === 'user' || kind === 'meFailed' ? 1 : 0);
  });

  const shown: AccountState = {
    user: userFixture,
    hasToken: true,
    offline: false,
    bootError: '',
    storeUnreadable: false,
    accountUnreadable: false,
    stale: false,
    guest: true,
  };
  it.each<[string, AccountState, BootOutcome, AccountState]>([
    [
      'a failed status check keeps the account and shows the native text',
      shown,
      { kind: 'statusFailed', error: { code: 'keyring' } },
      { ...shown, bootError: 'native:keyring', storeUnreadable: true },
    ],
    [
      'a loaded account leaves guest mode',
      { ...signedOutAccount, guest: true, offline: true, storeUnreadable: true },
      { kind: 'user', user: userFixture },
      {
        user: userFixture,
        hasToken: true,
        offline: false,
        bootError: '',
        storeUnreadable: false,
        accountUnreadable: false,
        stale: false,
        guest: false,
      },
    ],
    ['no token signs out but keeps guest mode', shown, { kind: 'noToken' }, { ...signedOutAccount, guest: true }],
    [
      'a store that reads again is no longer unreadable',
      { ...shown, storeUnreadable: true, bootError: 'native:keyring' },
      { kind: 'meFailed', error: new ApiError(503, 'unavailable', 'x') },
      { ...shown, offline: true },
    ],
    [
      'a 401 reads as no token',
      shown,
      { kind: 'meFailed', error: new ApiError(401, 'invalid_token', 'x') },
      { ...signedOutAccount, guest: true },
    ],
    [
      'an unreachable platform is offline and keeps the account',
      shown,
      { kind: 'meFailed', error: new ApiError(503, 'unavailable', 'x') },
      { ...shown, offline: true },
    ],
    [
      'another failure keeps the account and shows its text',
      { ...shown, offline: true },
      { kind: 'meFailed', error: new ApiError(500, 'boom', 'Platform broke') },
      { ...shown, bootError: 'Platform broke', stale: true },
    ],
    [
      'a failed read with no account on screen leaves nothing to read again',
      { ...shown, user: null },
      { kind: 'meFailed', error: new ApiError(429, 'rate_limited', 'Slow down') },
      { ...shown, user: null, bootError: 'Slow down' },
    ],
    [
      'an account that loads again is no longer stale',
      { ...shown, bootError: 'Platform broke', stale: true },
      { kind: 'user', user: userFixture },
      { ...shown, guest: false },
    ],
    [
      'a record that is not an account leaves the account for the gate, which offers a way on',
      shown,
      { kind: 'meFailed', error: new ApiError(400, 'bad_response', 'Invalid response') },
      { ...shown, user: null, bootError: 'Invalid response', accountUnreadable: true },
    ],
    [
      'an account that loads again is readable again',
      { ...shown, user: null, bootError: 'Invalid response', accountUnreadable: true },
      { kind: 'user', user: userFixture },
      { ...shown, guest: false },
    ],
  ])('%s', (_, before, outcome, after) => {
    expect(applyBootOutcome(before, outcome, texts)).toEqual(after);
  });
});

describe('navigation', () => {
  const server = (slug: string): Route => ({ name: 'server', slug });

  it.each<[Route, Route, boolean]>([
    [{ name: 'news' }, { name: 'news' }, true],
    [{ name: 'news' }, { name: 'catalog' }, false],
    [server('a'), server('a'), true],
    [server('a'), server('b'), false],
    [server('a'), { name: 'catalog' }, false],
  ])('sameRoute %j %j is %s', (a, b, expected) => {
    expect(sameRoute(a, b)).toBe(expected);
  });

  it('adds nothing for the current route and keeps the 30 newest entries', () => {
    let state = startAt({ name: 'catalog' });
    expect(navigateTo(state, { name: 'catalog' })).toBe(state);
    for (let i = 0; i < 40; i++) state = navigateTo(state, server(`s${i}`));
    expect(state.stack).toHaveLength(30);
    expect(state.stack[0]).toEqual(server('s9'));
    expect(state.stack.at(-1)).toEqual(server('s38'));
    expect(state.route).toEqual(server('s39'));
  });

  it('goes back through the stack, then to the catalog', () => {
    let state = navigateTo(navigateTo(startAt({ name: 'settings' }), { name: 'news' }), server('x'));
    const visited: string[] = [];
    for (let i = 0; i < 4; i++) {
      state = navigateBack(state);
      visited.push(state.route.name);
    }
    expect(visited).toEqual(['news', 'settings', 'catalog', 'catalog']);
    expect(state.stack).toEqual([]);
  });

  it.each<[string | null, string]>([
    ['news', 'news'],
    ['settings', 'settings'],
    ['profile', 'profile'],
    ['server', 'catalog'],
    ['Catalog', 'catalog'],
    ['__proto__', 'catalog'],
    [null, 'catalog'],
  ])('readSection with %j stored opens %s', (stored, expected) => {
    expect(readSection(() => stored)).toEqual({ name: expected });
  });

  it('opens the catalog when the storage throws', () => {
    expect(
      readSection(() => {
        throw new Error('denied');
      }),
    ).toEqual({ name: 'catalog' });
  });
});

describe('isEditableTarget', () => {
  const element = (html: string) => {
    const holder = document.createElement('div');
    holder.innerHTML = html;
    return holder.firstElementChild;
  };
  it.each<[string, boolean]>([
    ['<input>', true],
    ['<textarea></textarea>', true],
    ['<select></select>', true],
    ['<div contenteditable="true"></div>', true],
    ['<div contenteditable=""></div>', true],
    ['<div contenteditable="false"></div>', false],
    ['<button></button>', false],
    ['<a href="/">x</a>', false],
  ])('%s: %s', (html, expected) => {
    expect(isEditableTarget(element(html))).toBe(expected);
  });

  it('is false for the window and for nothing', () => {
    expect(isEditableTarget(window)).toBe(false);
    expect(isEditableTarget(null)).toBe(false);
  });
});

describe('newsCountLabel', () => {
  it.each<['uk' | 'en', number, string]>([
    ['en', 1, '1 new'],
    ['en', 9, '9 new'],
    ['en', 12, '9+ new'],
    ['uk', 3, '3 нові'],
    ['uk', 10, '9+ нових'],
  ])('%s %i', (locale, count, expected) => {
    expect(newsCountLabel(localeHelpers(locale), count)).toBe(expected);
  });
});
