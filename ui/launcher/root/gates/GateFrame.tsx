import type { ReactNode } from 'react';
import { Logo } from '../../../shared/kit/Logo';

export interface GateFrameProps {
  logoSize: number;
  appear?: boolean;
  children?: ReactNode;
}

// The full-window frame of everything shown instead of the main layout; it is the page's main landmark.
export function GateFrame({ logoSize, appear = false, children }: GateFrameProps) {
  return (
    <main className="welcome">
      <div className={appear ? 'box kv-appear' : 'box'}>
        <Logo size={logoSize} />
        {children}
      </div>
    </main>
  );
}
