import type { ServerHistory } from '../contract/servers';
import { slotLabel } from './bucketReadout';
import type { ChartFormats } from './chartFormats';

// The chart's figures for screen readers: one row per slot that monitoring checked. The hiding box is a
// block around the table: a table grows to its rows whatever height it is given, and would stretch the
// page's scroll area.
export function HistoryTable({ h, f }: { h: ServerHistory; f: ChartFormats }) {
  const { tx } = f;
  return (
    <div className="kv-visually-hidden">
      <table>
        <caption>{tx.caption(tx.rangeName(h.range))}</caption>
        <thead>
          <tr>
            <th scope="col">{tx.colTime}</th>
            <th scope="col">{tx.colPlayers}</th>
            <th scope="col">{tx.colUp}</th>
          </tr>
        </thead>
        <tbody>
          {h.points.map((point, index) =>
            point.samples > 0 ? (
              <tr key={index}>
                <td>{slotLabel(point.at, h.bucketMinutes, f)}</td>
                <td>{point.players ?? '—'}</td>
                <td>{point.onlineRatio !== null ? `${Math.round(point.onlineRatio * 100)}%` : '—'}</td>
              </tr>
            ) : null,
          )}
        </tbody>
      </table>
    </div>
  );
}
