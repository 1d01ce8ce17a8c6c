import type { ReactNode } from 'react';

export type BadgeTone = 'neutral' | 'success' | 'warning' | 'danger' | 'info' | 'demo' | 'accent';

export interface BadgeProps {
  tone?: BadgeTone;
  dot?: boolean;
  live?: boolean;
  title?: string;
  id?: string;
  children?: ReactNode;
}

export function Badge({ tone = 'neutral', dot = false, live = false, title, id, children }: BadgeProps) {
  const className = tone === 'neutral' ? 'kv-badge' : `kv-badge kv-badge-${tone}`;
  return (
    <span className={className} title={title} id={id}>
      {/* a live dot holds its pulsing halo */}
      {dot && <span className={live ? 'kv-dot kv-dot-live' : 'kv-dot'}>{live && <i />}</span>}
      {children}
    </span>
  );
}
