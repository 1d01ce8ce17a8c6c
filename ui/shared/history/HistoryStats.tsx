import type { Locale } from '../contract/enums';
import type { ServerHistory } from '../contract/servers';
import { chartFormats } from './chartFormats';

export interface HistoryStatsProps {
  h: ServerHistory;
  locale?: Locale;
}

// Peak, average and uptime of the period, above the chart.
export function HistoryStats({ h, locale = 'uk' }: HistoryStatsProps) {
  const { num, tx } = chartFormats(locale);
  const { peakPlayers, avgPlayers, uptimePct } = h.summary;
  const figures: [string, string][] = [
    [tx.peak, peakPlayers !== null ? String(peakPlayers) : '—'],
    [tx.avg, avgPlayers !== null ? num.format(avgPlayers) : '—'],
    [tx.uptime, uptimePct !== null ? `${num.format(uptimePct)}%` : '—'],
  ];
  return (
    <dl className="history-stats">
      {figures.map(([term, value]) => (
        <div key={term}>
          <dt>{term}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
