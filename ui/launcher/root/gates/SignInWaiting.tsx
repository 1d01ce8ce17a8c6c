import { useLayoutEffect, useRef } from 'react';
import { Button } from '../../../shared/kit/Button';
import { Notice } from '../../../shared/kit/Notice';
import { useLocale } from '../../locale/useLocale';
import { LiveRegion } from '../../view/LiveRegion';
import { focusInView } from '../focusScreen';

// Shown while the browser sign-in is open; cancelling stops the wait.
export function SignInWaiting({ onCancel }: { onCancel: () => void }) {
  const { t } = useLocale();
  const row = useRef<HTMLDivElement>(null);
  // When the wait ends with the focus in this row (Cancel), the control that started the sign-in takes it
  // back, rather than the screen's heading far above it. Runs before the row leaves the page; an opener
  // that is gone or disabled takes no focus, and the focus rescue then goes to the heading.
  useLayoutEffect(() => {
    const opener = document.activeElement;
    const box = row.current;
    return () => {
      if (opener instanceof HTMLElement && box?.contains(document.activeElement)) focusInView(opener);
    };
  }, []);
  return (
    <div className="banner-row" ref={row}>
      <LiveRegion>
        <Notice tone="info">{t('signIn.waiting')}</Notice>
      </LiveRegion>
      <Button variant="ghost" size="sm" onClick={onCancel}>
        {t('common.cancel')}
      </Button>
    </div>
  );
}
