import './launch.css';
import { useLocale } from '../locale/useLocale';
import { pingTone, type PingValue } from './pingStore';

export interface PingBadgeProps {
  ms?: PingValue;
}

// The dot carries the tone for the eye; the hidden word says it for assistive technology. A paragraph,
// which the web view's accessibility tree keeps in the rows it sits in.
export function PingBadge({ ms }: PingBadgeProps) {
  const { t } = useLocale();
  if (ms === undefined) return null;
  if (ms === 'unknown' || ms === null) {
    const text = ms === null ? t('ping.none') : t('ping.failed');
    return (
      <p className="ping" data-tone="none" title={ms === null ? t('ping.noAnswer.title') : text}>
        <i aria-hidden="true" />
        {text}
      </p>
    );
  }
  const tone = pingTone(ms);
  return (
    <p className="ping" data-tone={tone} title={t('ping.title')}>
      <i aria-hidden="true" />
      {t('ping.ms', { ms })}
      <span className="kv-visually-hidden">{t('ping.sr', { word: t(`ping.${tone}`) })}</span>
    </p>
  );
}
