import { useId } from 'react';
import { profileAccents, type ProfileAccent } from '../contract/enums';
import type { ProfileEditorTexts } from './profileEditorTexts';

export interface AccentChoiceProps {
  value: ProfileAccent;
  // the choice holds still, keeping its focus, while the editor is busy
  busy: boolean;
  onChange: (accent: ProfileAccent) => void;
  text: ProfileEditorTexts;
}

// The four profile colours as radio buttons, each with its swatch.
export function AccentChoice({ value, busy, onChange, text }: AccentChoiceProps) {
  const name = useId();
  return (
    <fieldset
      className="kv-profile-colors"
      // An arrow key moves the choice and the focus together, and the web view counts that focus as the
      // keyboard's only from the next key on, leaving the new option without its outline: the group
      // remembers that keys are in use until the pointer is.
      onKeyDown={(event) => (event.currentTarget.dataset.keys = '')}
      onPointerDown={(event) => delete event.currentTarget.dataset.keys}
    >
      <legend className="kv-label">{text.accent}</legend>
      {profileAccents.map((accent) => (
        <label key={accent} className="kv-profile-color" data-accent={accent}>
          <input
            type="radio"
            name={name}
            value={accent}
            checked={value === accent}
            aria-disabled={busy || undefined}
            onChange={() => onChange(accent)}
          />
          <span className="kv-profile-swatch" aria-hidden="true" />
          {text.accents[accent]}
        </label>
      ))}
    </fieldset>
  );
}
