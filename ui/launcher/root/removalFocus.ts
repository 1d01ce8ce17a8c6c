// A list whose entries a control inside them can remove (a cart line, a favourite's card) marks its
// lasting container `data-focus-list` and the element that holds the entries as its children
// `data-focus-items`. When the focused control goes with its entry, the player keeps their place: focus
// moves to the same control of the entry that took its place (the next one, else the one before), or to
// the list itself once it is empty.

export interface FocusPlace {
  list: HTMLElement;
  entry: HTMLElement;
  index: number;
  // which control of the entry had the focus, to find its like in a neighbour; null for the entry itself
  control: string | null;
}

const FOCUSABLE = 'a[href], button, input, select, textarea, [tabindex]:not([tabindex="-1"])';

function entriesOf(list: HTMLElement): HTMLElement[] {
  const holder = list.querySelector<HTMLElement>('[data-focus-items]');
  return holder ? ([...holder.children] as HTMLElement[]) : [];
}

const controlKey = (element: Element) => `${element.tagName}.${element.className}`;

// Where an element sits in such a list, or null when it is in none. Focus put on the entry itself (its
// control was disabled while its removal ran) keeps the control it came from.
export function placeOf(element: Element, before: FocusPlace | null): FocusPlace | null {
  const list = element.closest<HTMLElement>('[data-focus-list]');
  const holder = element.closest('[data-focus-items]');
  if (!list || !holder || !list.contains(holder)) return null;
  let entry = element as HTMLElement;
  while (entry.parentElement !== holder) entry = entry.parentElement as HTMLElement;
  const index = [...holder.children].indexOf(entry);
  const control = entry === element ? (before?.entry === entry ? before.control : null) : controlKey(element);
  return { list, entry, index, control };
}

// Entries before it may have gone meanwhile: its index is taken again while it is still in the list.
export function refreshPlace(place: FocusPlace): void {
  if (place.entry.isConnected) place.index = entriesOf(place.list).indexOf(place.entry);
}

// Where the focus goes once the focused control is gone or disabled; null when the list itself is gone.
export function neighbourFor(place: FocusPlace): HTMLElement | null {
  if (!place.list.isConnected) return null;
  const entries = entriesOf(place.list);
  const entry = entries[place.index] ?? entries[place.index - 1];
  if (!entry) return place.list;
  const like = [...entry.querySelectorAll<HTMLElement>(FOCUSABLE)].find(
    (control) => controlKey(control) === place.control && !control.matches(':disabled'),
  );
  return like ?? entry;
}
