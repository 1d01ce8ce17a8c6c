import { Icon } from '../kit/Icon';
import { Avatar } from './Avatar';
import type { ProfileEditorTexts } from './profileEditorTexts';
import type { ProfileValues } from './profileValues';

export interface ProfileHeroProps {
  values: ProfileValues;
  // shown while the nickname field is empty
  fallbackName: string;
  text: ProfileEditorTexts;
}

// The profile as others would see it, drawn from the values being edited.
export function ProfileHero({ values, fallbackName, text }: ProfileHeroProps) {
  const name = values.displayName.trim() || fallbackName;
  const bio = values.bio.trim();
  return (
    <div className="kv-profile-hero" data-accent={values.profileAccent}>
      <div className="kv-profile-cover" aria-hidden="true">
        <span>V</span>
      </div>
      <div className="kv-profile-identity">
        <Avatar name={name} src={values.avatarDataUrl} accent={values.profileAccent} size={96} />
        <div className="kv-profile-identity-copy">
          <div className="kv-profile-eyebrow">{text.eyebrow}</div>
          <h2>{name}</h2>
          <p>{bio || text.emptyBio}</p>
        </div>
      </div>
      <span className="kv-profile-preview">
        <Icon name="eye" size={14} />
        {text.preview}
      </span>
    </div>
  );
}
