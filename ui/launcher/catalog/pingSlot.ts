// A result changes the text of one card's latency figure, and the web view lays out again from the
// nearest box whose size cannot depend on its content: without one that is the whole grid, every card
// of it. The figure's slot (class ping-slot) is made such a box, at the size its figure takes, so a new
// figure of the same size (most are: the digits are tabular) is laid out inside the slot alone. The size
// is read after layout and written again only when the figure's size changes, so the page looks as it
// would without the slot.
//
// Ref callback of a slot whose one child, the figure, stays the same element for the slot's life.
export function fitToFigure(slot: HTMLElement | null): (() => void) | undefined {
  const figure = slot?.firstElementChild;
  if (!figure || typeof ResizeObserver === 'undefined') return;
  const observer = new ResizeObserver(([{ borderBoxSize }]) => {
    slot.style.cssText = `width:${borderBoxSize[0].inlineSize}px;height:${borderBoxSize[0].blockSize}px;contain:size layout`;
  });
  observer.observe(figure);
  return () => observer.disconnect();
}
