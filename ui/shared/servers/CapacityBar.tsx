import type { SiteTranslator } from '../i18n/makeTranslator';
import type { StatusFigure } from './statusFigure';

export interface CapacityBarProps {
  figure: StatusFigure;
  t: SiteTranslator;
}

// A meter of the slots in use; without a share to show, an empty bar that assistive technology skips.
export function CapacityBar({ figure, t }: CapacityBarProps) {
  const shown = (figure.kind === 'live' || figure.kind === 'demo') && figure.pct !== null;
  if (!shown) return <div className="kv-capacity kv-capacity-empty" aria-hidden="true" />;
  const demo = figure.kind === 'demo';
  const label = demo ? `${t('server.capacity')} (${t('server.example')})` : t('server.capacity');
  return (
    <div
      className={demo ? 'kv-capacity kv-capacity-demo' : 'kv-capacity'}
      role="meter"
      aria-valuemin={0}
      aria-valuemax={figure.max ?? 0}
      aria-valuenow={figure.players ?? 0}
      aria-label={label}
    >
      <i style={{ width: `${figure.pct}%` }} />
    </div>
  );
}
