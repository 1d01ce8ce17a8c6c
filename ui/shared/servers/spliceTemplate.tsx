import { Fragment, type ReactNode } from 'react';

// Puts an element where "{name}" stands in a text: the part before, the element, the part after. A text
// without the placeholder gets the element at its end.
export function spliceTemplate(text: string, name: string, element: ReactNode): ReactNode {
  const marker = `{${name}}`;
  const at = text.indexOf(marker);
  const before = at < 0 ? text : text.slice(0, at);
  const after = at < 0 ? '' : text.slice(at + marker.length);
  return (
    <Fragment>
      {before}
      {element}
      {after}
    </Fragment>
  );
}
