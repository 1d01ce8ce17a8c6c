import type { KeyboardEvent, PointerEvent } from 'react';

// Spread on the fieldset of every radio group. An arrow key moves the choice and the focus together, and
// the web view counts that focus as the keyboard's only from the next key on, leaving the new option
// without its outline: the group remembers that keys are in use until the pointer is, and the style sheet
// outlines its focused option then too (forms.css).
export const radioGroupKeys = {
  onKeyDown: (event: KeyboardEvent<HTMLElement>) => {
    event.currentTarget.dataset.keys = '1';
  },
  onPointerDown: (event: PointerEvent<HTMLElement>) => {
    delete event.currentTarget.dataset.keys;
  },
};
