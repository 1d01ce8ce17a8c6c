import { useCallback, useEffect, useRef, useState } from 'react';
import { bridge } from '../bridge/bridge';
import type { UpdateCheck } from '../bridge/commands';
import { nativeErrorText } from '../bridge/errors';
import { inApp } from '../bridge/inApp';
import type { UpdaterState } from '../session/UiSession';
import { shouldAutoInstall } from './shouldAutoInstall';

export const FIRST_CHECK_DELAY_MS = 5_000;
export const CHECK_INTERVAL_MS = 900_000;

// first: the automatic check shortly after start; periodic: the later automatic ones; manual: the user's
type CheckKind = 'first' | 'periodic' | 'manual';

// Checks for a signed update and installs it. Inside the app a new version found by an automatic check
// is installed at once; the native install replaces the process. One check and one install at a time,
// and no check while an install runs.
export function useUpdater(): UpdaterState {
  const [info, setInfo] = useState<UpdateCheck | null>(null);
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [checkError, setCheckError] = useState('');
  const [installError, setInstallError] = useState('');
  // These act at once, between renders.
  const mounted = useRef(false);
  const checkRunning = useRef(false);
  const installRunning = useRef(false);
  const lastAutoInstalled = useRef<string | null>(null);

  const runInstall = useCallback(async (manual: boolean) => {
    if (installRunning.current || (manual && checkRunning.current)) return;
    installRunning.current = true;
    setInstalling(true);
    setInstallError('');
    try {
      await bridge.installUpdate();
      // success: the launcher ends, so installing stays shown
    } catch (error) {
      setInstallError(nativeErrorText(error));
      setInstalling(false);
    } finally {
      installRunning.current = false;
    }
  }, []);

  const runCheck = useCallback(
    async (kind: CheckKind) => {
      if (checkRunning.current || installRunning.current) return;
      checkRunning.current = true;
      setChecking(true);
      if (kind === 'manual') setCheckError('');
      try {
        const result = await bridge.checkUpdate();
        if (!mounted.current) return;
        // a result the user asked for in the first seconds is not overwritten by the first automatic one
        setInfo((current) => (kind === 'first' && current !== null ? current : result));
        if (kind !== 'manual' && shouldAutoInstall(lastAutoInstalled.current, result)) {
          lastAutoInstalled.current = result.version;
          await runInstall(false);
        }
      } catch (error) {
        if (kind === 'manual' && mounted.current) setCheckError(nativeErrorText(error));
      } finally {
        checkRunning.current = false;
        if (mounted.current) setChecking(false);
      }
    },
    [runInstall],
  );

  useEffect(() => {
    mounted.current = true;
    if (!inApp) {
      return () => {
        mounted.current = false;
      };
    }
    const first = window.setTimeout(() => void runCheck('first'), FIRST_CHECK_DELAY_MS);
    const periodic = window.setInterval(() => void runCheck('periodic'), CHECK_INTERVAL_MS);
    return () => {
      mounted.current = false;
      window.clearTimeout(first);
      window.clearInterval(periodic);
    };
  }, [runCheck]);

  const check = useCallback(() => runCheck('manual'), [runCheck]);
  const install = useCallback(() => runInstall(true), [runInstall]);

  return { info, checking, installing, checkError, installError, check, install };
}
