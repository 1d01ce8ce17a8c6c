import { useLayoutEffect, useState, type RefObject } from 'react';

// The gap a window-corner message keeps to the window's top or bottom edge (the style sheet's value).
export const TOAST_EDGE_GAP = 24;

export type ToastEdge = 'bottom' | 'top';

interface Box {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

const overlaps = (a: Box, b: Box) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// Which window edge a message of the given box sits at so that it hides nothing that has the focus: the
// bottom, unless there it would cover the focused element and at the top it would not.
export function edgeClearOf(toast: Box, focused: Box | null, windowHeight: number): ToastEdge {
  if (focused === null) return 'bottom';
  const height = toast.bottom - toast.top;
  const atBottom = { ...toast, top: windowHeight - TOAST_EDGE_GAP - height, bottom: windowHeight - TOAST_EDGE_GAP };
  const atTop = { ...toast, top: TOAST_EDGE_GAP, bottom: TOAST_EDGE_GAP + height };
  return overlaps(atBottom, focused) && !overlaps(atTop, focused) ? 'top' : 'bottom';
}

// Keeps a message fixed over the page clear of the focused control (a Play button the player just pressed,
// a card reached with Tab) while it shows: checked when it appears, when the focus moves, and when the page
// scrolls or the window changes size.
export function useClearOfFocus(toast: RefObject<HTMLElement | null>, shown: unknown): ToastEdge {
  const [edge, setEdge] = useState<ToastEdge>('bottom');
  useLayoutEffect(() => {
    if (!shown) return;
    const place = () => {
      const box = toast.current?.getBoundingClientRect();
      const focused = document.activeElement;
      if (!box || !(focused instanceof HTMLElement) || focused === document.body || toast.current?.contains(focused)) {
        return;
      }
      setEdge(edgeClearOf(box, focused.getBoundingClientRect(), window.innerHeight));
    };
    place();
    document.addEventListener('focusin', place);
    window.addEventListener('scroll', place, true);
    window.addEventListener('resize', place);
    return () => {
      document.removeEventListener('focusin', place);
      window.removeEventListener('scroll', place, true);
      window.removeEventListener('resize', place);
    };
  }, [toast, shown]);
  return edge;
}
