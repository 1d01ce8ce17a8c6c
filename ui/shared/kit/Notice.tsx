import type { ReactNode } from 'react';
import { Icon } from './Icon';
import type { IconName } from './iconPaths';

export type NoticeTone = 'info' | 'success' | 'warning' | 'danger' | 'demo';

const toneIcons: Record<NoticeTone, IconName> = {
  success: 'check',
  info: 'info',
  demo: 'info',
  warning: 'alert',
  danger: 'alert',
};

export interface NoticeProps {
  tone?: NoticeTone;
  title?: ReactNode;
  children?: ReactNode;
  icon?: IconName;
}

export function Notice({ tone = 'info', title, children, icon }: NoticeProps) {
  return (
    <div className={`kv-notice kv-notice-${tone}`} role={tone === 'danger' ? 'alert' : 'note'}>
      <Icon name={icon ?? toneIcons[tone]} size={18} />
      <div>
        {title != null && title !== '' && (
          <>
            <strong>{title}</strong>{' '}
          </>
        )}
        {children}
      </div>
    </div>
  );
}
