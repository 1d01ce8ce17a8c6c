import { useEffect, useRef } from 'react';
import { Button } from '../../shared/kit/Button';
import { LaunchResult } from '../launch/LaunchResult';
import { useClearOfFocus } from '../launch/useClearOfFocus';
import type { LastLaunch } from '../launch/useLauncher';
import { useLocale } from '../locale/useLocale';

export const LAUNCH_TOAST_MS = 12_000;

export interface LaunchToastProps {
  last: LastLaunch | null;
  onClose: () => void;
}

// A successful hand-over to Steam needs no answer and goes away by itself; anything the user may have to
// act on stays until closed (or Escape). The outcome is read out: a failure at once, the rest politely.
// Both live regions are always in the page, since a region that appears together with its text is often
// not announced at all.
export function LaunchToast({ last, onClose }: LaunchToastProps) {
  const { t } = useLocale();
  const requested = last?.result?.outcome === 'launchRequested';
  useEffect(() => {
    if (!requested) return;
    const timer = setTimeout(onClose, LAUNCH_TOAST_MS);
    return () => clearTimeout(timer);
  }, [last, requested, onClose]);

  const shown = last !== null;
  useEffect(() => {
    if (!shown) return;
    // Escape that something else already used (clearing the search, say) is not ours.
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) onClose();
    };
    window.addEventListener('keydown', closeOnEscape);
    return () => window.removeEventListener('keydown', closeOnEscape);
  }, [shown, onClose]);

  const box = useRef<HTMLDivElement>(null);
  const atTop = useClearOfFocus(box, last);
  const failed = last !== null && last.result === null;
  const toast = last && (
    <div ref={box} className={atTop ? 'launch-toast launch-toast-top' : 'launch-toast'}>
      <LaunchResult last={last} named />
      <Button variant="ghost" size="sm" onClick={onClose}>
        {t('common.close')}
      </Button>
    </div>
  );
  return (
    <>
      <div aria-live="polite">
        {!failed && toast}
      </div>
      <div aria-live="assertive">
        {failed && toast}
      </div>
    </>
  );
}
