import { useId, useRef, type ChangeEvent } from 'react';
import { Button } from '../kit/Button';
import { AVATAR_FILE_ACCEPT } from './avatarRules';
import { EditorNotice } from './EditorNotice';
import type { ProfileEditorTexts } from './profileEditorTexts';
import type { EditorMessage } from './useProfileEditor';

export interface AvatarFieldProps {
  hasAvatar: boolean;
  // the name of the file the shown picture was made from, when one was chosen here
  fileName: string | null;
  busy: boolean;
  onChoose: (file: File) => void;
  onRemove: () => void;
  // a refused or failed picture, shown under the button
  message: EditorMessage | null;
  text: ProfileEditorTexts;
}

// Choosing the picture file. The web view's own file control would speak the system's language, so a
// kit button opens a hidden input and the editor's texts say which file was chosen. The input is emptied
// at once so that the same file can be chosen again; focus comes back to the button when the file
// chooser closes, whichever way it was closed.
export function AvatarField({ hasAvatar, fileName, busy, onChoose, onRemove, message, text }: AvatarFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const hintId = useId();
  const fileId = useId();
  const messageId = useId();

  const refocus = () => {
    if (document.activeElement === null || document.activeElement === document.body) button.current?.focus();
  };
  const open = () => {
    window.addEventListener('focus', refocus, { once: true });
    input.current?.click();
  };
  const choose = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.currentTarget.files?.[0];
    event.currentTarget.value = '';
    refocus();
    if (file) onChoose(file);
  };

  // The button goes with the picture: the focus moves to its neighbour, the picture's own button, rather
  // than falling back to the top of the page.
  const removePicture = () => {
    if (busy) return;
    button.current?.focus();
    onRemove();
  };

  return (
    <div className="kv-profile-photo">
      <div>
        <div className="kv-profile-file">
          <Button
            ref={button}
            variant="secondary"
            size="sm"
            aria-disabled={busy}
            aria-describedby={`${fileId} ${hintId} ${messageId}`}
            onClick={open}
          >
            {text.photo}
          </Button>
          <p id={fileId} className="kv-profile-file-name">
            {fileName ?? text.noFile}
          </p>
        </div>
        <input
          ref={input}
          type="file"
          hidden
          accept={AVATAR_FILE_ACCEPT}
          onChange={choose}
        />
        <p id={hintId} className="kv-profile-hint">
          {text.photoHint}
        </p>
        <EditorNotice id={messageId} message={message} />
      </div>
      {hasAvatar && (
        <Button variant="ghost" size="sm" aria-disabled={busy} onClick={removePicture}>
          {text.remove}
        </Button>
      )}
    </div>
  );
}
