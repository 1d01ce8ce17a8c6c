import { useId } from 'react';
import { profileAccents, type ProfileAccent } from '../contract/enums';
import { radioGroupKeys } from '../kit/radioGroupKeys';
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
    <fieldset className="kv-profile-colors" {...radioGroupKeys}>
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
