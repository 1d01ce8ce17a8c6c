// A list whose entries a control inside them can remove (a cart line, a favourite's card) marks its
// lasting container `data-focus-list` and the element that holds the entries as its children
// `data-focus-items`. When the focused control goes with its entry, the player keeps their place: focus
// moves to the same control of the entry that took its place (the next one, else the one before), or to
// the list itself once it is empty.

export interface FocusPlace {
  list: HTMLElement;
  entry: Element;
  index: number;
  // which control of the entry had the focus, to find its like in a neighbour; null for the entry itself
  control: string | null;
}

const entriesOf = (list: Element) => [...(list.querySelector('[data-focus-items]')?.children ?? [])];
const controlKey = (element: Element) => element.tagName + element.className;

// Where an element sits in such a list, or null when it is in none. Focus put on the entry itself (its
// control was disabled while its removal ran) keeps the control it came from.
export function placeOf(element: Element, before: FocusPlace | null): FocusPlace | null {
  const list = element.closest<HTMLElement>('[data-focus-list]');
  const entries = list ? entriesOf(list) : [];
  const entry = entries.find((candidate) => candidate.contains(element));
  if (!list || !entry) return null;
  const control = entry !== element ? controlKey(element) : before?.entry === entry ? before.control : null;
  return { list, entry, index: entries.indexOf(entry), control };
}

// Entries before it may have gone meanwhile: its index is taken again while it is still in the list.
export function refreshPlace(place: FocusPlace): void {
  if (place.entry.isConnected) place.index = entriesOf(place.list).indexOf(place.entry);
}

// Where the focus goes once the focused control is gone or disabled; null when the list itself is gone.
export function neighbourFor({ list, index, control }: FocusPlace): HTMLElement | null {
  if (!list.isConnected) return null;
  const entries = entriesOf(list) as HTMLElement[];
  const entry = entries[index] ?? entries[index - 1];
  if (!entry) return list;
  const like = [...entry.querySelectorAll<HTMLElement>('a[href], button, input')].find(
    (candidate) => controlKey(candidate) === control && !candidate.matches(':disabled'),
  );
  return like ?? entry;
}
