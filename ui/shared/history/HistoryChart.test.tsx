import { fireEvent, render, screen } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { HistoryChart } from './HistoryChart';
import { HistoryStats } from './HistoryStats';
import { historyFixture, measured, unmeasured } from './historyFixture';

// 10 slots of 30 minutes from 12:00 Kyiv; slot k has k players, the last two are unmeasured
const tenSlots = () =>
  historyFixture([...Array.from({ length: 8 }, (_, k) => ({ players: k })), ...unmeasured(2)], {
    from: '2026-01-14T10:00:00Z',
  });

function renderChart(h = tenSlots()) {
  const view = render(<HistoryChart h={h} locale="en" />);
  const slider = screen.getByRole('slider');
  const readout = view.container.querySelector('.history-readout')!;
  return { view, slider, readout };
}

// jsdom has no pointer events; a mouse event carries the same coordinates
beforeAll(() => {
  globalThis.PointerEvent ??= class extends MouseEvent {} as typeof PointerEvent;
});

const press = (slider: HTMLElement, key: string) => fireEvent.keyDown(slider, { key });

describe('HistoryChart slider', () => {
  it('starts on the last measured slot and reads it out', () => {
    const { slider, readout } = renderChart();
    expect(slider.getAttribute('aria-valuenow')).toBe('7');
    expect(slider.getAttribute('aria-valuemax')).toBe('9');
    expect(slider.getAttribute('aria-valuetext')).toBe('14/01, 15:30–16:00: up to 7 players');
    expect(readout.textContent).toBe(slider.getAttribute('aria-valuetext'));
    expect(slider.getAttribute('aria-label')).toBe('Players online over 24 hours, per 30 min (Kyiv time)');
  });

  it('moves by one, by four and to the ends, clamped, and leaves other keys alone', () => {
    const { slider, readout } = renderChart();
    const steps: [string, number][] = [
      ['ArrowLeft', 6],
      ['PageDown', 2],
      ['PageDown', 0],
      ['ArrowLeft', 0],
      ['PageUp', 4],
      ['ArrowRight', 5],
      ['End', 9],
      ['PageUp', 9],
      ['Home', 0],
    ];
    for (const [key, index] of steps) {
      const prevented = !press(slider, key);
      expect([key, prevented, slider.getAttribute('aria-valuenow')]).toEqual([key, true, String(index)]);
    }
    expect(readout.textContent).toBe('14/01, 12:00–12:30: up to 0 players');
    press(slider, 'End');
    expect(readout.textContent).toBe('14/01, 16:30–17:00: no data');
    expect(press(slider, 'Tab')).toBe(true);
    expect(press(slider, 'ArrowUp')).toBe(true);
  });

  it('forgets the choice when the focus or the pointer leaves', () => {
    const { slider } = renderChart();
    press(slider, 'Home');
    fireEvent.blur(slider);
    expect(slider.getAttribute('aria-valuenow')).toBe('7');
    press(slider, 'Home');
    fireEvent.pointerLeave(slider);
    expect(slider.getAttribute('aria-valuenow')).toBe('7');
  });

  it('picks the slot under the pointer', () => {
    const { slider, view } = renderChart();
    slider.getBoundingClientRect = () =>
      ({ left: 100, width: 500, top: 0, height: 180, right: 600, bottom: 180, x: 100, y: 0 }) as DOMRect;
    fireEvent.pointerMove(slider, { clientX: 349 });
    expect(slider.getAttribute('aria-valuenow')).toBe('4');
    fireEvent.pointerDown(slider, { clientX: 2000 });
    expect(slider.getAttribute('aria-valuenow')).toBe('9');
    expect(view.container.querySelector('.history-cursor')?.getAttribute('x1')).toBe('9.5');
  });

  it('reads nothing out and sits at 0 when no slot was measured', () => {
    const { slider, readout, view } = renderChart(historyFixture(unmeasured(6), { maxPlayers: null }));
    expect(slider.getAttribute('aria-valuenow')).toBe('0');
    expect(slider.hasAttribute('aria-valuetext')).toBe(false);
    expect(readout.textContent).toBe('');
    expect(view.container.querySelector('.history-cursor')).toBeNull();
    expect(view.container.querySelectorAll('.history-uptime rect.history-up-none')).toHaveLength(6);
    // no slot count: no reference line, label or legend key
    expect(view.container.querySelector('.history-slots, .history-key-slots')).toBeNull();
    expect(view.container.querySelectorAll('.history-y')).toHaveLength(1);
  });

  it('draws an empty plot for a history without slots', () => {
    const { slider, readout, view } = renderChart(historyFixture([]));
    expect([slider.getAttribute('aria-valuenow'), slider.getAttribute('aria-valuemax')]).toEqual(['0', '0']);
    expect(readout.textContent).toBe('');
    expect(view.container.querySelector('.history-plot svg')?.getAttribute('viewBox')).toBe('0 0 1 100');
    expect(view.container.querySelector('.history-line, .history-area')).toBeNull();
    expect(view.container.innerHTML).not.toContain('NaN');
    expect(press(slider, 'End')).toBe(false);
    expect(slider.getAttribute('aria-valuenow')).toBe('0');
  });
});

describe('HistoryChart for screen readers', () => {
  it('lists the measured slots in a hidden table', () => {
    const { view } = renderChart(historyFixture([{ players: 3, onlineRatio: 0.5 }, ...unmeasured(1), { players: null, onlineRatio: null }]));
    const table = view.container.querySelector('table')!;
    expect(table.parentElement?.className).toBe('kv-visually-hidden');
    expect(table.querySelector('caption')?.textContent).toBe('Online over 24 hours, checked intervals only');
    const rows = [...table.querySelectorAll<HTMLTableRowElement>('tbody tr')].map((row) => [...row.cells].map((cell) => cell.textContent));
    expect(rows).toEqual([
      ['14/01, 14:00–14:30', '3', '50%'],
      ['14/01, 15:00–15:30', '—', '—'],
    ]);
  });

  it('labels the time axis and the slot line', () => {
    const { view } = renderChart(historyFixture(measured(48), { from: '2026-01-14T22:00:00Z', maxPlayers: 21 }));
    expect([...view.container.querySelectorAll('.history-x span')].map((s) => [s.textContent, (s as HTMLElement).style.left])).toEqual([
      ['06:00', '25%'],
      ['12:00', '50%'],
      ['18:00', '75%'],
    ]);
    expect(view.container.querySelector('.history-y')?.textContent).toBe('21 slots');
  });
});

describe('HistoryStats', () => {
  it.each([
    [{ peakPlayers: 42, avgPlayers: 17.25, uptimePct: 99.96 }, 'en', ['42', '17.3', '100%']],
    [{ peakPlayers: 42, avgPlayers: 1234.5, uptimePct: 97.5 }, 'uk', ['42', '1 234,5', '97,5%']],
    [{ peakPlayers: null, avgPlayers: null, uptimePct: null }, 'en', ['—', '—', '—']],
  ] as const)('%j in %s', (summary, locale, values) => {
    const h = historyFixture(measured(2));
    const { container } = render(<HistoryStats h={{ ...h, summary: { ...h.summary, ...summary } }} locale={locale} />);
    expect([...container.querySelectorAll('dd')].map((dd) => dd.textContent?.replace(/\s/g, ' '))).toEqual(values);
  });
});
