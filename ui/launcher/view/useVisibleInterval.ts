import { useEffect } from 'react';

// Runs `run` every `ms` while the window is visible, and with `onOnline` also whenever the system reports
// the network back; nothing while `active` is false. `run` should keep its identity between renders.
export function useVisibleInterval(run: () => unknown, ms: number, active = true, onOnline = false): void {
  useEffect(() => {
    if (!active) return;
    const timer = setInterval(() => {
      if (document.visibilityState === 'visible') run();
    }, ms);
    if (onOnline) window.addEventListener('online', run);
    return () => {
      clearInterval(timer);
      window.removeEventListener('online', run);
    };
  }, [run, ms, active, onOnline]);
}
