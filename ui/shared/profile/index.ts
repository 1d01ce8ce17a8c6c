export { Avatar, avatarInitials, type AvatarProps } from './Avatar';
export * from './avatarRules';
export { checkAvatarImage } from './checkAvatarImage';
export { browserPictureTools, cropAvatar, type AvatarEncoder, type PictureTools } from './cropAvatar';
export { ProfileEditor, type ProfileEditorProps } from './ProfileEditor';
export { profileEditorTexts, type ProfileEditorTexts } from './profileEditorTexts';
export { holdsProfileChanges, isProfileDirty, profileChangeSet, profileValuesOf, type ProfileValues } from './profileValues';
