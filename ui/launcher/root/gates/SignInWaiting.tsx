import { Button } from '../../../shared/kit/Button';
import { Notice } from '../../../shared/kit/Notice';
import { useLocale } from '../../locale/useLocale';

// Shown while the browser sign-in is open; cancelling stops the wait.
export function SignInWaiting({ onCancel }: { onCancel: () => void }) {
  const { t } = useLocale();
  return (
    <div className="banner-row">
      <Notice tone="info">{t('signIn.waiting')}</Notice>
      <Button variant="ghost" size="sm" onClick={onCancel}>
        {t('common.cancel')}
      </Button>
    </div>
  );
}
