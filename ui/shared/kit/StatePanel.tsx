import type { ReactNode } from 'react';
import { Icon } from './Icon';
import type { IconName } from './iconPaths';

export type StateKind = 'empty' | 'error' | 'success' | 'unavailable';

const kindIcons: Record<StateKind, IconName> = {
  error: 'alert',
  success: 'check',
  unavailable: 'wrench',
  empty: 'info',
};

export interface StatePanelProps {
  kind?: StateKind;
  title: ReactNode;
  children?: ReactNode;
  action?: ReactNode;
  icon?: IconName;
  level?: 1 | 2 | 3;
}

export function StatePanel({ kind = 'empty', title, children, action, icon, level = 3 }: StatePanelProps) {
  const Heading = `h${level}` as const;
  return (
    <div className={`kv-state kv-state-${kind} kv-appear`}>
      <div className="kv-state-icon">
        <Icon name={icon ?? kindIcons[kind]} size={24} />
      </div>
      <div className="kv-state-copy" role={kind === 'error' ? 'alert' : 'status'}>
        <Heading>{title}</Heading>
        {children != null && children !== false && <p>{children}</p>}
      </div>
      {action}
    </div>
  );
}
