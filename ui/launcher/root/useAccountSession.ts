import { useCallback, useEffect, useRef, useState } from 'react';
import type { CurrentUser } from '../../shared/contract/account';
import { bridge } from '../bridge/bridge';
import { hasErrorCode, nativeErrorText } from '../bridge/errors';
import { platformApi } from '../bridge/platformApi';
import { setSessionEndedHandler } from '../bridge/sessionEnded';
import { getLocaleHelpers } from '../locale/localeHelpers';
import { errorText, isInvalidReplyError, isUnauthorizedError, isUnavailableError } from '../view/errors';
import { useVisibleInterval } from '../view/useVisibleInterval';
import { applyBootOutcome, runBoot, signedOutAccount, type AccountState, type BootTexts } from './boot';

export const OFFLINE_RETRY_MS = 60_000;

const bootTexts: BootTexts = {
  nativeErrorText,
  errorText,
  isUnavailable: isUnavailableError,
  isUnauthorized: isUnauthorizedError,
  isInvalidReply: isInvalidReplyError,
};

export interface AccountSessionHooks {
  // the account is gone: leave screens that belonged to it
  onSignedOut: () => void;
  resetPayments: () => void;
}

export interface AccountSession extends AccountState {
  loading: boolean;
  retrying: boolean;
  signingIn: boolean;
  signingOut: boolean;
  notice: string;
  // both answer the account the boot read, or null when it read none
  boot: () => Promise<CurrentUser | null>;
  refresh: () => Promise<CurrentUser | null>;
  adoptAccount: (user: CurrentUser) => void;
  signIn: () => Promise<void>;
  cancelSignIn: () => void;
  signOut: () => Promise<void>;
  enterGuestMode: () => void;
}

// Who is signed in, and every way that changes: the boot at start and after sign-in, refreshes, browser
// sign-in, sign-out and the end of a session reported by any platform reply. Boots are numbered: only the
// newest one's outcome is applied.
export function useAccountSession(hooks: AccountSessionHooks): AccountSession {
  const [account, setAccount] = useState<AccountState>(signedOutAccount);
  const [loading, setLoading] = useState(true);
  const [refreshes, setRefreshes] = useState(0);
  const [signingIn, setSigningIn] = useState(false);
  const [signingOut, setSigningOut] = useState(false);
  const [notice, setNotice] = useState('');
  const bootNumber = useRef(0);
  const signInRunning = useRef(false);
  const latestHooks = useRef(hooks);
  latestHooks.current = hooks;

  const boot = useCallback(async () => {
    const number = ++bootNumber.current;
    const outcome = await runBoot({ authStatus: () => bridge.authStatus(), me: () => platformApi.me.get() });
    if (number === bootNumber.current) {
      setAccount((state) => applyBootOutcome(state, outcome, bootTexts));
      // later boots run behind the current screen
      setLoading(false);
    }
    // what the platform holds now, even when a newer boot will be the one shown
    return outcome.kind === 'user' ? outcome.user : null;
  }, []);

  const refresh = useCallback(async () => {
    setRefreshes((n) => n + 1);
    try {
      return await boot();
    } finally {
      setRefreshes((n) => n - 1);
    }
  }, [boot]);

  // The account a write answered is the platform's account now: it shows at once, and a read started
  // before the write (which may answer the old one) is dropped. A read after it that fails leaves it.
  const adoptAccount = useCallback((user: CurrentUser) => {
    bootNumber.current++;
    setAccount((state) => applyBootOutcome(state, { kind: 'user', user }, bootTexts));
  }, []);

  const signIn = useCallback(async () => {
    if (signInRunning.current) return;
    signInRunning.current = true;
    bootNumber.current++;
    setSigningIn(true);
    setNotice('');
    try {
      try {
        await bridge.signIn();
      } catch (error) {
        // a sign-in left waiting in the browser (say, from before a restart): stop it and start afresh
        if (!hasErrorCode(error, 'in_progress')) throw error;
        await bridge.cancelSignIn().catch(() => false);
        await bridge.signIn();
      }
      await boot();
    } catch (error) {
      if (!hasErrorCode(error, 'cancelled')) setNotice(nativeErrorText(error));
    } finally {
      signInRunning.current = false;
      setSigningIn(false);
    }
  }, [boot]);

  // The waiting sign-in then rejects with "cancelled", which says nothing.
  const cancelSignIn = useCallback(() => {
    bridge.cancelSignIn().catch(() => false);
  }, []);

  const signOut = useCallback(async () => {
    setSigningOut(true);
    setNotice('');
    try {
      await bridge.signOut();
    } catch (error) {
      setNotice(nativeErrorText(error));
      setSigningOut(false);
      return;
    }
    setSigningOut(false);
    bootNumber.current++;
    setAccount(signedOutAccount);
    latestHooks.current.resetPayments();
    latestHooks.current.onSignedOut();
  }, []);

  const enterGuestMode = useCallback(() => setAccount((state) => ({ ...state, guest: true })), []);

  useEffect(() => {
    void boot();
  }, [boot]);

  useEffect(() => {
    setSessionEndedHandler(() => {
      setNotice(getLocaleHelpers().t('session.ended'));
      latestHooks.current.resetPayments();
      void boot();
    });
    return () => setSessionEndedHandler(null);
  }, [boot]);

  // With a token but no platform, keep trying: every minute the window is visible, and whenever the
  // system reports the network back. An account on screen whose last read failed is read again likewise.
  useVisibleInterval(boot, OFFLINE_RETRY_MS, account.offline || account.stale, true);

  return {
    ...account,
    loading,
    retrying: refreshes > 0,
    signingIn,
    signingOut,
    notice,
    boot,
    refresh,
    adoptAccount,
    signIn,
    cancelSignIn,
    signOut,
    enterGuestMode,
  };
}
