import { useEffect, type RefObject } from 'react';
import { focusInView, focusScreenStart } from './focusScreen';
import { neighbourFor, placeOf, refreshPlace, type FocusPlace } from './removalFocus';

// A control that goes away while it has the focus (a loading heading replaced by the page, a button whose
// card empties, a gate replaced by the main layout, a banner closed) drops the focus to the page body,
// and Tab would start again from the top of the window. Focus then goes to the start of what is shown:
// the main area's heading, or the heading of a full-window gate; inside a list whose entries go away
// (removalFocus.ts), the neighbouring entry.

export function useFocusRescue(main: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    let last: Element | null = null;
    let place: FocusPlace | null = null;
    const lost = (element: Element) => !element.isConnected || element.matches(':disabled');

    const remember = (event: FocusEvent) => {
      last = event.target instanceof Element ? event.target : null;
      place = last && placeOf(last, place);
    };
    // Focus that the user moves to nothing (a click on empty space) is left there.
    const release = (event: FocusEvent) => {
      const left = event.target;
      if (event.relatedTarget !== null || !(left instanceof Element)) return;
      setTimeout(() => {
        if (last === left && !lost(left) && document.activeElement !== left) last = null;
      });
    };
    const rescue = () => {
      if (place) refreshPlace(place);
      const active = document.activeElement;
      if (last === null || (active !== null && active !== document.body) || !lost(last)) return;
      last = null;
      const neighbour = place && neighbourFor(place);
      if (neighbour) {
        if (!neighbour.matches('a[href], button, input, [tabindex]')) neighbour.tabIndex = -1;
        focusInView(neighbour);
        return;
      }
      const start = main.current ?? document.querySelector<HTMLElement>('.welcome');
      if (start) focusScreenStart(start);
    };

    const observer = new MutationObserver(rescue);
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['disabled'] });
    document.addEventListener('focusin', remember);
    document.addEventListener('focusout', release);
    return () => {
      observer.disconnect();
      document.removeEventListener('focusin', remember);
      document.removeEventListener('focusout', release);
    };
  }, [main]);
}
