import { useId, type ChangeEvent } from 'react';
import { Button } from '../kit/Button';
import { AVATAR_FILE_ACCEPT } from './avatarRules';
import type { ProfileEditorTexts } from './profileEditorTexts';

export interface AvatarFieldProps {
  hasAvatar: boolean;
  onChoose: (file: File) => void;
  onRemove: () => void;
  text: ProfileEditorTexts;
}

// Choosing the picture file; the input is emptied at once so that the same file can be chosen again.
export function AvatarField({ hasAvatar, onChoose, onRemove, text }: AvatarFieldProps) {
  const inputId = useId();
  const hintId = useId();
  const choose = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.currentTarget.files?.[0];
    event.currentTarget.value = '';
    if (file) onChoose(file);
  };
  return (
    <div className="kv-profile-photo">
      <div>
        <label className="kv-label" htmlFor={inputId}>
          {text.photo}
        </label>
        <input
          id={inputId}
          className="kv-profile-file"
          type="file"
          accept={AVATAR_FILE_ACCEPT}
          aria-describedby={hintId}
          onChange={choose}
        />
        <p id={hintId} className="kv-profile-hint">
          {text.photoHint}
        </p>
      </div>
      {hasAvatar && (
        <Button variant="ghost" size="sm" onClick={onRemove}>
          {text.remove}
        </Button>
      )}
    </div>
  );
}
