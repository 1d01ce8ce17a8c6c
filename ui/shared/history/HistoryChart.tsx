import { useMemo } from 'react';
import type { Locale } from '../contract/enums';
import type { HistoryPoint, ServerHistory } from '../contract/servers';
import { bucketReadout } from './bucketReadout';
import { chartFormats } from './chartFormats';
import { chartPaths, chartScale } from './chartGeometry';
import { chartTicks } from './chartTicks';
import { HistoryTable } from './HistoryTable';
import { uptimeClass, type UptimeClass } from './uptimeClass';
import { useChartSelection } from './useChartSelection';

export interface HistoryChartProps {
  h: ServerHistory;
  locale?: Locale;
}

function lastMeasured(points: readonly HistoryPoint[]): number | null {
  for (let index = points.length - 1; index >= 0; index--) if (points[index].samples > 0) return index;
  return null;
}

const legendUptime: [UptimeClass, 'keyOk' | 'keyPart' | 'keyDown'][] = [
  ['history-up-ok', 'keyOk'],
  ['history-up-part', 'keyPart'],
  ['history-up-down', 'keyDown'],
];

// A server's online history drawn as our own SVG: the most players per slot as a line over a shaded area,
// the slot count as a dashed reference, and a strip that colours each slot by how long the server was up.
// The plot is a slider over the slots; a hidden table carries the same figures for screen readers.
export function HistoryChart({ h, locale = 'uk' }: HistoryChartProps) {
  const f = chartFormats(locale);
  const { tx } = f;
  const { points, summary, bucketMinutes } = h;
  const n = points.length;
  const drawing = useMemo(() => {
    const y = chartScale(h.summary);
    return { y, paths: chartPaths(h.points, y), ticks: chartTicks(h, f), fallback: lastMeasured(h.points) };
  }, [h, f]);
  const { shown, handlers } = useChartSelection(n, drawing.fallback);
  const readout = shown !== null ? bucketReadout(points[shown], bucketMinutes, f) : '';
  const slot = tx.bucket(bucketMinutes);
  // a history without slots still gets a drawing space, empty
  const width = Math.max(n, 1);
  const slotsY = summary.maxPlayers !== null ? drawing.y(summary.maxPlayers) : null;

  return (
    <div className="history-chart">
      <p className="history-readout" aria-hidden="true">
        {readout}
      </p>
      <div
        className="history-plot"
        role="slider"
        tabIndex={0}
        aria-label={tx.plotLabel(tx.rangeName(h.range), slot)}
        aria-valuemin={0}
        aria-valuemax={Math.max(n - 1, 0)}
        aria-valuenow={shown ?? 0}
        aria-valuetext={readout || undefined}
        {...handlers}
      >
        <svg viewBox={`0 0 ${width} 100`} preserveAspectRatio="none" aria-hidden="true" focusable="false">
          {drawing.ticks.map((tick) => (
            <line key={tick.position} className="history-grid" x1={tick.position} x2={tick.position} y1={0} y2={100} />
          ))}
          <line className="history-grid" x1={0} x2={width} y1={100} y2={100} />
          {slotsY !== null && <line className="history-slots" x1={0} x2={width} y1={slotsY} y2={slotsY} />}
          {drawing.paths.area && <path className="history-area" d={drawing.paths.area} />}
          {drawing.paths.line && <path className="history-line" d={drawing.paths.line} />}
          {shown !== null && (
            <line className="history-cursor" x1={shown + 0.5} x2={shown + 0.5} y1={0} y2={100} />
          )}
        </svg>
        {slotsY !== null && summary.maxPlayers !== null && (
          <span className="history-y" style={{ top: `${slotsY}%` }}>
            {tx.slots(summary.maxPlayers)}
          </span>
        )}
        <span className="history-y">
          0
        </span>
      </div>
      <svg
        className="history-uptime"
        viewBox={`0 0 ${width} 1`}
        preserveAspectRatio="none"
        aria-hidden="true"
        focusable="false"
      >
        {points.map((point, index) => (
          <rect key={index} x={index + 0.08} y={0} width={0.84} height={1} className={uptimeClass(point)} />
        ))}
      </svg>
      <div className="history-x">
        {drawing.ticks.map((tick) => (
          <span key={tick.position} style={{ left: `${(tick.position / n) * 100}%` }}>
            {tick.label}
          </span>
        ))}
      </div>
      <ul className="history-legend">
        <li>
          <span className="history-key-line" />
          {tx.keyLine(slot)}
        </li>
        {summary.maxPlayers !== null && (
          <li>
            <span className="history-key-slots" />
            {tx.keySlots}
          </li>
        )}
        {legendUptime.map(([className, key]) => (
          <li key={className}>
            <span className={`history-swatch ${className}`} />
            {tx[key]}
          </li>
        ))}
      </ul>
      <HistoryTable h={h} f={f} />
    </div>
  );
}
