import type { CurrentUser } from '../contract/account';
import type { ProfileAccent } from '../contract/enums';
import type { ProfileUpdate } from '../contract/requests';

// The four values of an account that the profile editor changes.
export interface ProfileValues {
  displayName: string;
  bio: string;
  profileAccent: ProfileAccent;
  avatarDataUrl: string | null;
}

export function profileValuesOf(user: CurrentUser): ProfileValues {
  return {
    displayName: user.displayName,
    bio: user.bio ?? '',
    profileAccent: user.profileAccent ?? 'ember',
    avatarDataUrl: user.avatarDataUrl ?? null,
  };
}

export function isProfileDirty(base: ProfileValues, value: ProfileValues): boolean {
  return (
    base.displayName !== value.displayName ||
    base.bio !== value.bio ||
    base.profileAccent !== value.profileAccent ||
    base.avatarDataUrl !== value.avatarDataUrl
  );
}

// Only what changed against the values editing began with; texts are sent and compared trimmed, so
// spaces added around an unchanged bio send nothing.
export function profileChangeSet(base: ProfileValues, value: ProfileValues): ProfileUpdate {
  const changes: ProfileUpdate = {};
  const name = value.displayName.trim();
  if (name !== base.displayName) changes.displayName = name;
  const bio = value.bio.trim();
  if (bio !== base.bio.trim()) changes.bio = bio;
  if (value.profileAccent !== base.profileAccent) changes.profileAccent = value.profileAccent;
  if (value.avatarDataUrl !== base.avatarDataUrl) changes.avatarDataUrl = value.avatarDataUrl;
  return changes;
}

// Whether the account holds every field of a change set, absent fields read as their defaults: after a
// save whose reply was lost, this tells whether the platform made it.
export function holdsProfileChanges(user: CurrentUser, changes: ProfileUpdate): boolean {
  const stored: Record<string, unknown> = { ...user, ...profileValuesOf(user) };
  return Object.entries(changes).every(([field, value]) => stored[field] === value);
}
