import type { ReactNode } from 'react';

// Its text is read out whenever it changes.
export function LiveRegion({ children }: { children?: ReactNode }) {
  return (
    <div className="live" role="status" aria-live="polite">
      {children}
    </div>
  );
}
