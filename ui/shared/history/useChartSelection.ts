import { useState, type KeyboardEvent, type PointerEvent } from 'react';

// Slider keys: a step of one slot, a page of four, or the ends.
const KEY_STEPS: Readonly<Record<string, number>> = { ArrowLeft: -1, ArrowRight: 1, PageDown: -4, PageUp: 4 };

export interface ChartSelection {
  // the slot the chart shows: the chosen one, else the fallback; null when there is neither
  shown: number | null;
  handlers: {
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
    onPointerDown: (event: PointerEvent<HTMLElement>) => void;
    onPointerMove: (event: PointerEvent<HTMLElement>) => void;
    onPointerLeave: () => void;
    onBlur: () => void;
  };
}

// Which of n slots is chosen, by pointer over the plot or by keys while it has the focus. Leaving the plot
// or the focus forgets the choice, and the chart goes back to the fallback (the latest measured slot).
export function useChartSelection(n: number, fallback: number | null): ChartSelection {
  const [selected, setSelected] = useState<number | null>(null);
  const shown = selected !== null && selected < n ? selected : fallback;
  const clamp = (index: number) => Math.min(Math.max(index, 0), n - 1);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    let next: number;
    const step = KEY_STEPS[event.key];
    if (step !== undefined) next = (shown ?? 0) + step;
    else if (event.key === 'Home') next = 0;
    else if (event.key === 'End') next = n - 1;
    else return;
    event.preventDefault();
    if (n > 0) setSelected(clamp(next));
  };

  const pick = (event: PointerEvent<HTMLElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    if (n === 0 || !(box.width > 0)) return;
    setSelected(clamp(Math.floor(((event.clientX - box.left) / box.width) * n)));
  };
  const forget = () => setSelected(null);

  return {
    shown,
    handlers: { onKeyDown, onPointerDown: pick, onPointerMove: pick, onPointerLeave: forget, onBlur: forget },
  };
}
