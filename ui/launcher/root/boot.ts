import type { CurrentUser } from '../../shared/contract/account';

// What one boot found out: the stored token first, then the account behind it.
export type BootOutcome =
  | { kind: 'statusFailed'; error: unknown }
  | { kind: 'noToken' }
  | { kind: 'user'; user: CurrentUser }
  | { kind: 'meFailed'; error: unknown };

export interface BootSources {
  authStatus: () => Promise<boolean>;
  me: () => Promise<CurrentUser>;
}

export async function runBoot(sources: BootSources): Promise<BootOutcome> {
  let hasToken: boolean;
  try {
    hasToken = await sources.authStatus();
  } catch (error) {
    return { kind: 'statusFailed', error };
  }
  if (!hasToken) return { kind: 'noToken' };
  try {
    return { kind: 'user', user: await sources.me() };
  } catch (error) {
    return { kind: 'meFailed', error };
  }
}

export interface AccountState {
  user: CurrentUser | null;
  hasToken: boolean;
  offline: boolean;
  bootError: string;
  // the last boot could not read the system's credential store (no working secret service, say)
  storeUnreadable: boolean;
  // the last boot got an account record it could not read: the platform answered, but not with an account
  accountUnreadable: boolean;
  // the account on screen could not be read again (a refused or failed read): it is read again later
  stale: boolean;
  guest: boolean;
}

export const signedOutAccount: AccountState = {
  user: null,
  hasToken: false,
  offline: false,
  bootError: '',
  storeUnreadable: false,
  accountUnreadable: false,
  stale: false,
  guest: false,
};

export interface BootTexts {
  nativeErrorText: (error: unknown) => string;
  errorText: (error: unknown) => string;
  isUnavailable: (error: unknown) => boolean;
  isUnauthorized: (error: unknown) => boolean;
  isInvalidReply: (error: unknown) => boolean;
}

// How an outcome changes the account. A failed check never drops the account already on screen, so a
// refresh that cannot reach the platform keeps showing who is signed in; only a reply that is not an
// account at all does, since what it says about the account can no longer be trusted: the account gate
// then offers a way on.
export function applyBootOutcome(state: AccountState, outcome: BootOutcome, texts: BootTexts): AccountState {
  switch (outcome.kind) {
    case 'statusFailed':
      // the credential store could not answer: a token may well be there
      return {
        ...state,
        hasToken: true,
        offline: false,
        bootError: texts.nativeErrorText(outcome.error),
        storeUnreadable: true,
        accountUnreadable: false,
        stale: false,
      };
    case 'user':
      return { ...signedOutAccount, user: outcome.user, hasToken: true };
    case 'noToken':
      return { ...signedOutAccount, guest: state.guest };
    case 'meFailed': {
      if (texts.isUnauthorized(outcome.error)) return { ...signedOutAccount, guest: state.guest };
      const offline = texts.isUnavailable(outcome.error);
      const accountUnreadable = texts.isInvalidReply(outcome.error);
      return {
        ...state,
        user: accountUnreadable ? null : state.user,
        hasToken: true,
        offline,
        bootError: offline ? '' : texts.errorText(outcome.error),
        storeUnreadable: false,
        accountUnreadable,
        // no connection has retries of its own; a gate's retry is the user's
        stale: !offline && !accountUnreadable && state.user !== null,
      };
    }
  }
}
