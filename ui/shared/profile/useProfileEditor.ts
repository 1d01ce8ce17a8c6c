import { useRef, useState } from 'react';
import type { CurrentUser } from '../contract/account';
import type { ProfileUpdate } from '../contract/requests';
import { isNicknameValid, pictureFileProblem } from './avatarRules';
import { browserPictureTools, cropAvatar, type AvatarEncoder } from './cropAvatar';
import type { ProfileEditorTexts } from './profileEditorTexts';
import { isProfileDirty, profileChangeSet, profileValuesOf, type ProfileValues } from './profileValues';

export interface EditorMessage {
  tone: 'success' | 'danger';
  text: string;
  // what it is about, which decides where it shows: the picture, the nickname or the save
  about: 'picture' | 'name' | 'save';
}

interface EditBuffer {
  base: ProfileValues;
  value: ProfileValues;
}

// The file a prepared picture was made from, so that the editor can name it.
interface ChosenPicture {
  name: string;
  dataUrl: string;
}

interface SavedProfile {
  previous: CurrentUser;
  updated: CurrentUser;
}

export interface ProfileEditorOptions {
  me: CurrentUser;
  text: ProfileEditorTexts;
  onSave: (changes: ProfileUpdate) => Promise<CurrentUser>;
  formatError?: (error: unknown) => string;
  // where the page's canvas cannot write WebP
  encodeAvatar?: AvatarEncoder;
}

// The editor's state: the edit buffer over the stored values, the picture being prepared, the save and
// its message.
export function useProfileEditor({ me, text, onSave, formatError, encodeAvatar }: ProfileEditorOptions) {
  const [edit, setEdit] = useState<EditBuffer | null>(null);
  const [saved, setSaved] = useState<SavedProfile | null>(null);
  const [saving, setSaving] = useState(false);
  const [processing, setProcessing] = useState(false);
  const [message, setMessage] = useState<EditorMessage | null>(null);
  const [chosen, setChosen] = useState<ChosenPicture | null>(null);
  // guards that act before the next render
  const busy = useRef({ saving: false, processing: false });

  // The platform's reply is shown until the account itself has been reloaded.
  const shown = saved !== null && saved.previous === me ? saved.updated : me;
  const stored = profileValuesOf(shown);
  const storedRef = useRef(stored);
  storedRef.current = stored;

  const values = edit?.value ?? stored;
  const dirty = edit !== null && isProfileDirty(edit.base, edit.value);
  const pictureName = chosen !== null && values.avatarDataUrl === chosen.dataUrl ? chosen.name : null;

  const change = (patch: Partial<ProfileValues>) => {
    setEdit((current) => {
      const base = current?.base ?? storedRef.current;
      return { base, value: { ...(current?.value ?? base), ...patch } };
    });
    setMessage(null);
  };

  const danger = (about: EditorMessage['about'], message: string) =>
    setMessage({ tone: 'danger', text: message, about });

  const choosePicture = async (file: File) => {
    const problem = pictureFileProblem(file);
    if (problem) {
      danger('picture', text[problem]);
      return;
    }
    busy.current.processing = true;
    setProcessing(true);
    setMessage(null);
    try {
      const dataUrl = await cropAvatar(file, { ...browserPictureTools, encode: encodeAvatar });
      change({ avatarDataUrl: dataUrl });
      setChosen({ name: file.name, dataUrl });
    } catch {
      danger('picture', text.photoError);
    } finally {
      busy.current.processing = false;
      setProcessing(false);
    }
  };

  const save = async () => {
    if (busy.current.saving || busy.current.processing || edit === null || !dirty) return;
    if (!isNicknameValid(edit.value.displayName)) {
      danger('name', text.nameError);
      return;
    }
    const previous = me;
    busy.current.saving = true;
    setSaving(true);
    try {
      const updated = await onSave(profileChangeSet(edit.base, edit.value));
      setSaved({ previous, updated });
      setEdit(null);
      setMessage({ tone: 'success', text: text.saved, about: 'save' });
    } catch (error) {
      danger('save', formatError?.(error) || text.failed);
    } finally {
      busy.current.saving = false;
      setSaving(false);
    }
  };

  const reset = () => {
    setEdit(null);
    setMessage(null);
  };

  return { values, dirty, saving, processing, message, pictureName, change, choosePicture, save, reset, shown };
}
