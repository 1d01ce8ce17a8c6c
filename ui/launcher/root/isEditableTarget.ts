const editableTags = new Set(['INPUT', 'TEXTAREA', 'SELECT']);

function isContentEditable(element: HTMLElement): boolean {
  if (element.isContentEditable) return true;
  // engines without the computed flag still carry the attribute
  const attribute = element.getAttribute('contenteditable');
  return attribute !== null && attribute !== 'false';
}

// Where typing belongs to the element: section shortcuts keep out of it.
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return editableTags.has(target.tagName) || isContentEditable(target);
}
