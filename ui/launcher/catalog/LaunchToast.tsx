import { useEffect } from 'react';
import { Button } from '../../shared/kit/Button';
import { LaunchResult } from '../launch/LaunchResult';
import type { LastLaunch } from '../launch/useLauncher';
import { useLocale } from '../locale/useLocale';

export const LAUNCH_TOAST_MS = 12_000;

export interface LaunchToastProps {
  last: LastLaunch | null;
  onClose: () => void;
}

// A successful hand-over to Steam needs no answer and goes away by itself; anything the user may have to
// act on stays until closed.
export function LaunchToast({ last, onClose }: LaunchToastProps) {
  const { t } = useLocale();
  const requested = last?.result?.outcome === 'launchRequested';
  useEffect(() => {
    if (!requested) return;
    const timer = setTimeout(onClose, LAUNCH_TOAST_MS);
    return () => clearTimeout(timer);
  }, [last, requested, onClose]);
  if (!last) return null;
  return (
    <div className="launch-toast">
      <LaunchResult last={last} named />
      <Button variant="ghost" size="sm" onClick={onClose}>
        {t('common.close')}
      </Button>
    </div>
  );
}
