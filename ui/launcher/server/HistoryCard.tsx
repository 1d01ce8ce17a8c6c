import { useState } from 'react';
import type { HistoryRange } from '../../shared/contract/enums';
import type { ServerHistory } from '../../shared/contract/servers';
import { HistoryChart } from '../../shared/history/HistoryChart';
import { HistoryStats } from '../../shared/history/HistoryStats';
import { Skeleton } from '../../shared/kit/Skeleton';
import { platformApi } from '../bridge/platformApi';
import { useLocale } from '../locale/useLocale';
import { ResourceView } from '../view/ResourceView';
import { useResource } from '../view/useResource';
import { useVisibleInterval } from '../view/useVisibleInterval';

export const HISTORY_RELOAD_MS = 300_000;
const RANGES: readonly HistoryRange[] = ['24h', '7d'];

// The server's online history over the chosen period; it refreshes itself while the window is visible.
export function HistoryCard({ slug }: { slug: string }) {
  const { t, tn, locale } = useLocale();
  const [range, setRange] = useState<HistoryRange>('24h');
  const history = useResource<ServerHistory>(() => platformApi.servers.history(slug, range), [slug, range]);

  useVisibleInterval(history.reload, HISTORY_RELOAD_MS);

  return (
    <section className="kv-card" aria-labelledby="history-title">
      <div className="history-head">
        <h2 id="history-title">{t(range === '24h' ? 'history.title.24h' : 'history.title.7d')}</h2>
        <div className="kv-segmented" role="group" aria-label={t('history.period')}>
          {RANGES.map((option) => (
            <button key={option} type="button" aria-pressed={option === range} onClick={() => setRange(option)}>
              {t(option === '24h' ? 'history.range.24h' : 'history.range.7d')}
            </button>
          ))}
        </div>
      </div>
      <ResourceView
        s={history}
        skeleton={<Skeleton height={220} radius={12} />}
        isEmpty={(h) => h.summary.sampleCount === 0}
        empty={
          <p className="kv-muted kv-flush">
            {t('history.empty.title')}. {t('history.empty.body')}
          </p>
        }
      >
        {(h) => (
          <>
            <HistoryStats h={h} locale={locale} />
            <HistoryChart h={h} locale={locale} />
            <p className="kv-faint kv-fine history-footnote">
              {tn('history.footnote', h.summary.sampleCount)}
            </p>
          </>
        )}
      </ResourceView>
    </section>
  );
}
