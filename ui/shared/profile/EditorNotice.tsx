import { useEffect, useRef } from 'react';
import { Notice } from '../kit/Notice';
import type { EditorMessage } from './useProfileEditor';

// Every message the editor sets is a new object: numbering them gives a message set again with the same
// text a new node, which a screen reader reads out again.
const serials = new WeakMap<EditorMessage, number>();
let lastSerial = 0;
const serialOf = (message: EditorMessage) => {
  if (!serials.has(message)) serials.set(message, ++lastSerial);
  return serials.get(message);
};

// A message of the editor beside what it concerns, in a polite live region that is always there (a region
// added together with its text is not read out), and brought into view when it appears: the form may be
// scrolled away from the control the player just used.
export function EditorNotice({ id, message }: { id?: string; message: EditorMessage | null }) {
  const region = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (message) region.current?.scrollIntoView?.({ block: 'nearest' });
  }, [message]);
  return (
    <div ref={region} role="status" aria-live="polite">
      {/* A control is described by the message's own text, not by a box that holds the notice: the web
          view leaves out of a description whatever lies inside a status, alert or note. */}
      {message && (
        <Notice key={serialOf(message)} tone={message.tone}>
          <span id={id}>{message.text}</span>
        </Notice>
      )}
    </div>
  );
}
