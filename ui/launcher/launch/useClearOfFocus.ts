import { useLayoutEffect, useState, type RefObject } from 'react';

// The gap a window-corner message keeps to the window's top or bottom edge (the style sheet's value).
const EDGE_GAP = 24;

type Box = Pick<DOMRect, 'top' | 'bottom' | 'left' | 'right'>;

// Whether a message of the given box, kept at the bottom of a window of the given height, would cover the
// focused box where at the top it would not.
export function coversAtBottom(toast: Box, focused: Box, windowHeight: number): boolean {
  const height = toast.bottom - toast.top;
  const covers = (top: number) =>
    toast.left < focused.right && focused.left < toast.right && top < focused.bottom && focused.top < top + height;
  return covers(windowHeight - EDGE_GAP - height) && !covers(EDGE_GAP);
}

// Keeps a message fixed over the page clear of the focused control (the Play button just pressed, a card
// reached with Tab) while it shows: at the window's top edge when at the bottom it would cover it.
export function useClearOfFocus(toast: RefObject<HTMLElement | null>, shown: unknown): boolean {
  const [top, setTop] = useState(false);
  useLayoutEffect(() => {
    if (!shown) return;
    const place = () => {
      const focused = document.activeElement;
      const box = toast.current?.getBoundingClientRect();
      if (box && focused && focused !== document.body && !toast.current?.contains(focused)) {
        setTop(coversAtBottom(box, focused.getBoundingClientRect(), innerHeight));
      }
    };
    place();
    document.addEventListener('focusin', place);
    return () => document.removeEventListener('focusin', place);
  }, [toast, shown]);
  return top;
}
