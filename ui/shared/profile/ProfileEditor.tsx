import { useId } from 'react';
import type { CurrentUser } from '../contract/account';
import type { Locale } from '../contract/enums';
import type { ProfileUpdate } from '../contract/requests';
import { Button } from '../kit/Button';
import { Icon } from '../kit/Icon';
import { AccentChoice } from './AccentChoice';
import { AvatarField } from './AvatarField';
import { EditorNotice } from './EditorNotice';
import { BIO_MAX, NICKNAME_MAX, NICKNAME_MIN } from './avatarRules';
import type { AvatarEncoder } from './cropAvatar';
import { profileEditorTexts } from './profileEditorTexts';
import { ProfileHero } from './ProfileHero';
import { useProfileEditor, type EditorMessage } from './useProfileEditor';

export interface ProfileEditorProps {
  me: CurrentUser;
  locale: Locale;
  // takes the changed fields, answers the account as the platform stored it
  onSave: (changes: ProfileUpdate) => Promise<CurrentUser>;
  formatError?: (error: unknown) => string;
  // where the page's canvas cannot write WebP
  encodeAvatar?: AvatarEncoder;
}

// The public-facing part of the account: nickname, bio, profile colour and picture, with a live preview.
export function ProfileEditor({ locale, ...options }: ProfileEditorProps) {
  const text = profileEditorTexts[locale];
  const editor = useProfileEditor({ ...options, text });
  const { values, dirty, saving, processing, message } = editor;
  const busy = saving || processing;
  const headingId = useId();
  const nameId = useId();
  const bioId = useId();
  const nameMessageId = useId();
  const status = processing ? text.processing : dirty ? text.unsaved : text.ready;
  // Each message shows beside what it concerns: the picture's by the picture button, the nickname's by
  // its field, the save's under the form.
  const messageAbout = (about: EditorMessage['about']) => (message?.about === about ? message : null);
  const nameRefused = !!messageAbout('name');
  // While busy the form stays as it is, readable and with the focus where it was: fields turn read-only
  // and the controls refuse, rather than a disabled fieldset dropping the focus to the page body.
  const changeUnlessBusy: typeof editor.change = (patch) => {
    if (!busy) editor.change(patch);
  };

  return (
    <section className="kv-profile" aria-labelledby={headingId}>
      <div className="kv-profile-intro">
        <h1 id={headingId}>{text.title}</h1>
        <p>{text.intro}</p>
      </div>
      <ProfileHero values={values} fallbackName={editor.shown.displayName} text={text} />
      {/* the editor checks the nickname itself, in its own words rather than the web view's */}
      <form
        className="kv-card kv-profile-form"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          void editor.save();
        }}
      >
        <h2>{text.edit}</h2>
        <fieldset className="kv-profile-fields" aria-busy={busy}>
          <AvatarField
            hasAvatar={values.avatarDataUrl !== null}
            fileName={editor.pictureName}
            busy={busy}
            onChoose={(file) => void editor.choosePicture(file)}
            onRemove={() => changeUnlessBusy({ avatarDataUrl: null })}
            message={messageAbout('picture')}
            text={text}
          />
          <div className="kv-field">
            <label className="kv-label" htmlFor={nameId}>
              {text.name}
            </label>
            <input
              id={nameId}
              className="kv-input"
              required
              minLength={NICKNAME_MIN}
              maxLength={NICKNAME_MAX}
              autoComplete="nickname"
              readOnly={busy}
              aria-invalid={nameRefused || undefined}
              aria-describedby={nameRefused ? nameMessageId : undefined}
              value={values.displayName}
              onChange={(event) => changeUnlessBusy({ displayName: event.target.value })}
            />
            <EditorNotice id={nameMessageId} message={messageAbout('name')} />
          </div>
          <div className="kv-field">
            <div className="kv-profile-label-row">
              <label className="kv-label" htmlFor={bioId}>
                {text.bio}
              </label>
              <p className="kv-faint">
                {values.bio.length}/{BIO_MAX}
              </p>
            </div>
            <textarea
              id={bioId}
              className="kv-textarea"
              rows={3}
              maxLength={BIO_MAX}
              placeholder={text.bioHint}
              readOnly={busy}
              value={values.bio}
              onChange={(event) => changeUnlessBusy({ bio: event.target.value })}
            />
          </div>
          <AccentChoice
            value={values.profileAccent}
            busy={busy}
            onChange={(profileAccent) => changeUnlessBusy({ profileAccent })}
            text={text}
          />
          <div className="kv-profile-actions">
            <p className="kv-faint">{status}</p>
            <div className="kv-row">
              <Button variant="ghost" aria-disabled={busy || !dirty} onClick={editor.reset}>
                {text.reset}
              </Button>
              <Button type="submit" icon="check" loading={saving} aria-disabled={busy || !dirty}>
                {text.save}
              </Button>
            </div>
          </div>
        </fieldset>
      </form>
      <EditorNotice message={messageAbout('save')} />
      <p className="kv-profile-privacy">
        <Icon name="lock" size={14} />
        {text.privacy}
      </p>
    </section>
  );
}
