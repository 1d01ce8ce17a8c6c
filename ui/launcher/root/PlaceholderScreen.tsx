import { Button } from '../../shared/kit/Button';
import { useLocale } from '../locale/useLocale';

export interface PlaceholderScreenProps {
  title: string;
  onBack?: () => void;
}

// Stands for a screen that is not part of this build yet: its heading, and a way back where that helps.
export function PlaceholderScreen({ title, onBack }: PlaceholderScreenProps) {
  const { t } = useLocale();
  return (
    <section className="kv-stack" style={{ alignItems: 'flex-start' }}>
      <h1>{title}</h1>
      {onBack && (
        <Button variant="secondary" size="sm" onClick={onBack}>
          {t('common.back')}
        </Button>
      )}
    </section>
  );
}
