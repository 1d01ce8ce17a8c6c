// Moves the focus without the web view's own scrolling (which may centre the element or move boxes that
// must not scroll), then brings the element into view only as far as needed: a screen that was scrolled
// keeps its position unless the focused element lies outside what it shows.
export function focusInView(target: HTMLElement): void {
  target.focus({ preventScroll: true });
  target.scrollIntoView?.({ block: 'nearest' });
}

// Where keyboard and screen-reader focus starts on a screen: its heading, or the container itself when it
// has none. Either is made focusable by script only.
export function focusScreenStart(container: HTMLElement): void {
  const target = container.querySelector<HTMLElement>('h1') ?? container;
  if (!target.hasAttribute('tabindex')) target.setAttribute('tabindex', '-1');
  focusInView(target);
}

// A new screen opens at its top, whatever the last one's scroll position was.
export function showScreenStart(main: HTMLElement): void {
  const scroller = main.querySelector<HTMLElement>('.main-scroll');
  if (scroller) scroller.scrollTop = 0;
  focusScreenStart(main);
}
