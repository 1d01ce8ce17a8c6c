import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { CurrentUser } from '../contract/account';
import { Avatar, avatarInitials } from './Avatar';
import { isNicknameValid, pictureFileProblem } from './avatarRules';
import { cropAvatar } from './cropAvatar';
import { ProfileEditor } from './ProfileEditor';
import { profileEditorTexts } from './profileEditorTexts';
import { holdsProfileChanges, profileChangeSet, profileValuesOf } from './profileValues';

vi.mock('./cropAvatar', async (original) => ({
  ...(await original<typeof import('./cropAvatar')>()),
  cropAvatar: vi.fn(),
}));
const crop = vi.mocked(cropAvatar);

const en = profileEditorTexts.en;
const AVATAR = 'data:image/webp;base64,UklGRg==';
const OTHER_AVATAR = 'data:image/webp;base64,AAAA';

const user: CurrentUser = {
  id: 'user-1',
  email: 'ivanka@mail.test',
  displayName: 'Ivanka',
  role: 'user',
  locale: 'en',
  emailVerified: true,
  mfaEnabled: false,
  passkeyCount: 0,
  linkedAccounts: [],
  wipeEmails: false,
  createdAt: '2024-03-18T10:22:31.000Z',
  bio: 'Rust at night',
};

describe('pictureFileProblem', () => {
  it.each<[string, string, number, string | null]>([
    ['a JPEG', 'image/jpeg', 1000, null],
    ['a PNG of exactly 5 MiB', 'image/png', 5_242_880, null],
    ['a WebP', 'image/webp', 1, null],
    ['a PNG one byte over 5 MiB', 'image/png', 5_242_881, 'photoLarge'],
    ['a GIF', 'image/gif', 1000, 'photoInvalid'],
    ['an SVG', 'image/svg+xml', 1000, 'photoInvalid'],
    ['a file of no known type', '', 1000, 'photoInvalid'],
    ['a huge file of the wrong type', 'video/mp4', 50_000_000, 'photoInvalid'],
  ])('%s: %s', (_, type, size, expected) => {
    expect(pictureFileProblem({ type, size })).toBe(expected);
  });
});

describe('isNicknameValid', () => {
  const emoji = '\u{1F525}'; // two UTF-16 units
  it.each<[string, string, boolean]>([
    ['one letter', 'A', false],
    ['one letter with spaces around it', '   A   ', false],
    ['two letters', 'Ab', true],
    ['only blanks', '      ', false],
    ['32 letters with spaces around them', ` ${'x'.repeat(32)} `, true],
    ['33 letters', 'x'.repeat(33), false],
    ['one emoji (two UTF-16 units)', emoji, true],
    ['16 emoji (32 units)', emoji.repeat(16), true],
    ['17 emoji (34 units)', emoji.repeat(17), false],
  ])('%s', (_, name, expected) => {
    expect(isNicknameValid(name)).toBe(expected);
  });
});

describe('profileChangeSet', () => {
  const base = profileValuesOf(user);
  it.each<[string, Partial<typeof base>, object]>([
    ['spaces around the unchanged bio', { bio: '  Rust at night  ' }, {}],
    ['a nickname with spaces around it', { displayName: '  Nova ' }, { displayName: 'Nova' }],
    ['a new bio, trimmed', { bio: ' Minecraft by day ' }, { bio: 'Minecraft by day' }],
    ['a removed avatar', { avatarDataUrl: null }, {}],
    ['another accent', { profileAccent: 'cyan' }, { profileAccent: 'cyan' }],
  ])('%s', (_, change, expected) => {
    expect(profileChangeSet(base, { ...base, ...change })).toEqual(expected);
  });

  it('sends null for an avatar that was removed', () => {
    const withAvatar = profileValuesOf({ ...user, avatarDataUrl: AVATAR });
    expect(profileChangeSet(withAvatar, { ...withAvatar, avatarDataUrl: null })).toEqual({ avatarDataUrl: null });
  });

  // [case, the account as read, the change set, held]
  it.each<[string, Partial<CurrentUser>, object, boolean]>([
    ['every field sent, as stored', { displayName: 'Nova', bio: 'Hi' }, { displayName: 'Nova', bio: 'Hi' }, true],
    ['nothing sent', {}, {}, true],
    ['an emptied bio, stored as null', { bio: null }, { bio: '' }, true],
    ['ember, stored as absent', { profileAccent: undefined }, { profileAccent: 'ember' }, true],
    ['a removed avatar, stored as absent', {}, { avatarDataUrl: null }, true],
    ['the nickname stored, the bio not', { displayName: 'Nova' }, { displayName: 'Nova', bio: 'Hi' }, false],
    ['another avatar stored', { avatarDataUrl: AVATAR }, { avatarDataUrl: OTHER_AVATAR }, false],
    ['an avatar still stored after its removal', { avatarDataUrl: AVATAR }, { avatarDataUrl: null }, false],
    ['a language outside the editor, not stored', {}, { locale: 'uk' }, false],
  ])('holdsProfileChanges: %s', (_, stored, changes, held) => {
    expect(holdsProfileChanges({ ...user, ...stored }, changes)).toBe(held);
  });

  it('reads absent record fields as their defaults', () => {
    expect(profileValuesOf({ ...user, bio: undefined })).toEqual({
      displayName: 'Ivanka',
      bio: '',
      profileAccent: 'ember',
      avatarDataUrl: null,
    });
  });
});

describe('Avatar', () => {
  it.each<[string, string]>([
    ['  ivanka   the  bold ', 'IT'],
    ['ёжик', 'Ё'],
    ['\u{1D4D0}lpha beta', '\u{1D4D0}B'],
    ['', 'V'],
    ['   ', 'V'],
  ])('initials of %j are %j', (name, expected) => {
    expect(avatarInitials(name, 'en')).toBe(expected);
  });

  it('shows only a WebP data URL, and the initials once it failed to load', () => {
    const { container, rerender } = render(<Avatar name="Ivanka Petrenko" src="data:image/png;base64,AAAA" size={50} />);
    const box = container.querySelector('.kv-avatar') as HTMLElement;
    expect(box.textContent).toBe('IP');
    expect(box.style.width).toBe('50px');
    expect(box.style.fontSize).toBe('16px');
    expect(box.dataset.accent).toBe('ember');

    rerender(<Avatar name="Ivanka Petrenko" src={AVATAR} accent="cyan" />);
    const img = container.querySelector('img') as HTMLImageElement;
    expect(img.getAttribute('src')).toBe(AVATAR);
    expect(box.style.fontSize).toBe('12.8px');
    fireEvent.error(img);
    expect(container.querySelector('img')).toBeNull();
    expect(box.textContent).toBe('IP');

    rerender(<Avatar name="Ivanka Petrenko" src={OTHER_AVATAR} />);
    expect(container.querySelector('img')).not.toBeNull();
  });
});

describe('ProfileEditor', () => {
  beforeEach(() => {
    crop.mockReset();
  });

  const flush = () => act(async () => {});
  const nickname = () => screen.getByLabelText(en.name) as HTMLInputElement;
  const bio = () => screen.getByLabelText(en.bio) as HTMLTextAreaElement;
  const saveButton = () => screen.getByRole('button', { name: en.save }) as HTMLButtonElement;
  // unavailable, yet keeping the focus
  const refused = (button: HTMLElement) => button.getAttribute('aria-disabled') === 'true';
  const heroName = () => document.querySelector('.kv-profile-identity-copy h2')?.textContent;
  // whichever message shows, wherever it shows
  const message = () => [...document.querySelectorAll('[aria-live="polite"]')].map((region) => region.textContent).join('');
  // the live region holding what a control is described by: the message's own text inside the region,
  // never a box that holds a region or a notice, whose text the web view leaves out of a description
  const ROLES = '[role=status], [role=alert], [role=note]';
  const describing = (control: HTMLElement) =>
    [...document.querySelectorAll('[aria-live="polite"]')].find((region) =>
      control
        .getAttribute('aria-describedby')
        ?.split(' ')
        .map((id) => region.querySelector(`[id="${id}"]`))
        .some((text) => text !== null && !text.matches(ROLES) && text.querySelector(ROLES) === null),
    );

  function renderEditor(me: CurrentUser = user, over: Partial<Parameters<typeof ProfileEditor>[0]> = {}) {
    const onSave = vi.fn(async (changes: object) => ({ ...me, ...changes }) as CurrentUser);
    const view = render(<ProfileEditor me={me} locale="en" onSave={onSave} {...over} />);
    return { ...view, onSave: (over.onSave as typeof onSave | undefined) ?? onSave };
  }

  async function choose(file: File) {
    const input = document.querySelector('input[type="file"]') as HTMLInputElement;
    fireEvent.change(input, { target: { files: [file] } });
    await flush();
    return input;
  }
  const picture = (type = 'image/png', size = 1000) => {
    const file = new File(['x'], 'me.png', { type });
    Object.defineProperty(file, 'size', { value: size });
    return file;
  };

  it('previews the edit, sends only what changed and shows the saved values until the account reloads', async () => {
    const { onSave } = renderEditor();
    expect(refused(saveButton())).toBe(true);
    expect(screen.getByText(en.ready)).toBeTruthy();

    fireEvent.change(nickname(), { target: { value: '  Nova ' } });
    fireEvent.click(screen.getByLabelText(en.accents.violet));
    expect(heroName()).toBe('Nova');
    expect(document.querySelector('.kv-profile-hero')?.getAttribute('data-accent')).toBe('violet');
    expect(screen.getByText(en.unsaved)).toBeTruthy();

    fireEvent.submit(saveButton().form!);
    await flush();
    expect(onSave).toHaveBeenCalledWith({ displayName: 'Nova', profileAccent: 'violet' });
    expect(message()).toBe(en.saved);
    expect(nickname().value).toBe('Nova');
    expect(refused(saveButton())).toBe(true);
  });

  it('sends an empty change set when only spaces were added around the bio', async () => {
    const { onSave } = renderEditor();
    fireEvent.change(bio(), { target: { value: ' Rust at night ' } });
    expect(refused(saveButton())).toBe(false);
    fireEvent.submit(saveButton().form!);
    await flush();
    expect(onSave).toHaveBeenCalledWith({});
  });

  it('refuses a one-letter nickname with spaces around it and sends nothing', async () => {
    const { onSave } = renderEditor();
    fireEvent.change(nickname(), { target: { value: '  A  ' } });
    fireEvent.submit(saveButton().form!);
    await flush();
    expect(onSave).not.toHaveBeenCalled();
    expect(message()).toBe(en.nameError);
    // an empty nickname shows the account's own in the preview
    fireEvent.change(nickname(), { target: { value: '   ' } });
    expect(heroName()).toBe('Ivanka');
  });

  it.each<[string, ((error: unknown) => string) | undefined, string]>([
    ['the formatted error', () => 'Нікнейм зайнятий', 'Нікнейм зайнятий'],
    ['its own text when the formatter gives nothing', () => '', en.failed],
    ['its own text without a formatter', undefined, en.failed],
  ])('keeps the edits when saving fails, with %s', async (_, formatError, shown) => {
    const onSave = vi.fn(async () => {
      throw new Error('400');
    });
    renderEditor(user, { onSave, formatError });
    fireEvent.change(bio(), { target: { value: 'New bio' } });
    fireEvent.submit(saveButton().form!);
    await flush();
    expect(message()).toBe(shown);
    expect(bio().value).toBe('New bio');
    expect(screen.getByText(en.unsaved)).toBeTruthy();
  });

  it.each([en.nameError, en.photoInvalid])('shows a save error under the form even when it reads %j', async (text) => {
    const onSave = vi.fn(async () => {
      throw new Error('400');
    });
    renderEditor(user, { onSave, formatError: () => text });
    fireEvent.change(bio(), { target: { value: 'New bio' } });
    fireEvent.submit(saveButton().form!);
    await flush();
    expect(document.querySelector('.kv-profile > [aria-live="polite"]')?.textContent).toBe(text);
    expect(message()).toBe(text);
    expect(nickname().getAttribute('aria-invalid')).toBeNull();
  });

  it('counts the bio against its 160 characters', () => {
    renderEditor();
    expect(bio().maxLength).toBe(160);
    expect(screen.getByText('13/160')).toBeTruthy();
    fireEvent.change(bio(), { target: { value: 'é'.repeat(160) } });
    expect(screen.getByText('160/160')).toBeTruthy();
  });

  it('prepares a chosen picture, empties the input and offers to remove it', async () => {
    crop.mockResolvedValue(AVATAR);
    renderEditor();
    const input = await choose(picture());
    expect(crop).toHaveBeenCalledTimes(1);
    expect(input.value).toBe('');
    expect(document.querySelector('.kv-profile-identity img')?.getAttribute('src')).toBe(AVATAR);
    fireEvent.click(screen.getByRole('button', { name: en.remove }));
    expect(document.querySelector('.kv-profile-identity img')).toBeNull();
    expect(refused(saveButton())).toBe(true); // back to the stored values
  });

  it.each<[string, File, (() => void) | null, string]>([
    ['a GIF', picture('image/gif'), null, en.photoInvalid],
    ['a PNG over 5 MiB', picture('image/png', 5_242_881), null, en.photoLarge],
    ['a picture whose export is over the account limit', picture(), () => crop.mockRejectedValue(new Error('avatar export too large')), en.photoError],
    ['a picture that cannot be decoded', picture(), () => crop.mockRejectedValue(new Error('decode')), en.photoError],
  ])('refuses %s and keeps the previous picture', async (_, file, arrange, shown) => {
    arrange?.();
    renderEditor({ ...user, avatarDataUrl: AVATAR });
    await choose(file);
    expect(crop).toHaveBeenCalledTimes(arrange ? 1 : 0);
    expect(message()).toBe(shown);
    // beside the picture button, which it describes
    const region = describing(screen.getByRole('button', { name: en.photo }));
    expect(region?.textContent).toBe(shown);
    expect(region?.closest('.kv-profile-photo')).toBeTruthy();
    expect(document.querySelector('.kv-profile-identity img')?.getAttribute('src')).toBe(AVATAR);
    expect(refused(saveButton())).toBe(true);
  });

  it('leaves the focus on the picture button when the photo is removed, not at the top of the page', () => {
    renderEditor({ ...user, avatarDataUrl: AVATAR });
    const remove = screen.getByRole('button', { name: en.remove });
    remove.focus();
    fireEvent.click(remove);
    expect(screen.queryByRole('button', { name: en.remove })).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: en.photo }));
  });

  it('brings a picture message into view and reads the same message out again as a new node', async () => {
    const seen = vi.fn();
    Element.prototype.scrollIntoView = seen;
    try {
      renderEditor();
      await choose(picture('image/gif'));
      const region = describing(screen.getByRole('button', { name: en.photo }))!;
      expect(seen.mock.contexts).toEqual([region]);
      const first = region.querySelector('.kv-notice');
      await choose(picture('image/gif'));
      expect(region.textContent).toBe(en.photoInvalid);
      expect(region.querySelector('.kv-notice')).not.toBe(first);
      expect(seen.mock.contexts).toEqual([region, region]);
    } finally {
      delete (Element.prototype as Partial<Element>).scrollIntoView;
    }
  });

  it('holds the form still while a picture is prepared, without disabling anything', async () => {
    let finish!: (url: string) => void;
    crop.mockReturnValue(new Promise((resolve) => (finish = resolve)));
    renderEditor();
    await choose(picture());
    expect(screen.getByText(en.processing)).toBeTruthy();
    expect(document.querySelectorAll(':disabled')).toHaveLength(0);
    expect(nickname().readOnly).toBe(true);
    fireEvent.click(screen.getByLabelText(en.accents.violet));
    expect(document.querySelector('.kv-profile-hero')?.getAttribute('data-accent')).toBe('ember');
    await act(async () => finish(OTHER_AVATAR));
    expect(screen.getByText(en.unsaved)).toBeTruthy();
    expect(nickname().readOnly).toBe(false);
  });

  it('keeps the focus on Save while saving and after it', async () => {
    let finish!: (me: CurrentUser) => void;
    const onSave = vi.fn(() => new Promise<CurrentUser>((resolve) => (finish = resolve)));
    renderEditor(user, { onSave });
    fireEvent.change(bio(), { target: { value: 'New bio' } });
    saveButton().focus();
    fireEvent.click(saveButton());
    await flush();
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(document.activeElement).toBe(saveButton());
    expect(saveButton().getAttribute('aria-busy')).toBe('true');
    fireEvent.click(saveButton());
    expect(onSave).toHaveBeenCalledTimes(1);
    await act(async () => finish({ ...user, bio: 'New bio' }));
    expect(message()).toBe(en.saved);
    expect(document.activeElement).toBe(saveButton());
    expect(refused(saveButton())).toBe(true);
  });

  it.each<[string, string]>([
    ['an empty nickname', ''],
    ['a one-letter nickname', 'A'],
  ])('leaves %s to its own check, not the web view\'s', async (_, name) => {
    const { onSave } = renderEditor();
    const form = saveButton().form!;
    expect(form.noValidate).toBe(true);
    fireEvent.change(nickname(), { target: { value: name } });
    fireEvent.click(saveButton());
    await flush();
    expect(onSave).not.toHaveBeenCalled();
    expect(message()).toBe(en.nameError);
    expect(nickname().getAttribute('aria-invalid')).toBe('true');
    // under the field, which it describes
    const region = describing(nickname());
    expect(region?.textContent).toBe(en.nameError);
    expect(region?.parentElement).toBe(nickname().parentElement);
  });

  it('opens the hidden file input from its own button and names the chosen file in its own words', async () => {
    crop.mockResolvedValue(AVATAR);
    renderEditor();
    const input = document.querySelector('input[type="file"]') as HTMLInputElement;
    expect(input.hidden).toBe(true);
    const open = vi.spyOn(input, 'click').mockImplementation(() => {});
    const button = screen.getByRole('button', { name: en.photo });
    expect(button.getAttribute('aria-describedby')).toContain(screen.getByText(en.noFile).id);
    button.focus();
    fireEvent.click(button);
    expect(open).toHaveBeenCalledTimes(1);
    // the file chooser took the focus with it; it comes back to the button
    button.blur();
    fireEvent.focus(window);
    expect(document.activeElement).toBe(button);
    await choose(new File(['x'], 'portrait.png', { type: 'image/png' }));
    expect(screen.getByText('portrait.png')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: en.remove }));
    expect(screen.getByText(en.noFile)).toBeTruthy();
  });

  it('shows the account itself once it has been reloaded after a save', async () => {
    const { onSave, rerender } = renderEditor();
    fireEvent.change(nickname(), { target: { value: 'Nova' } });
    fireEvent.submit(saveButton().form!);
    await flush();
    expect(onSave).toHaveBeenCalled();
    rerender(<ProfileEditor me={{ ...user, displayName: 'Reloaded' }} locale="en" onSave={onSave} />);
    expect(nickname().value).toBe('Reloaded');
  });
});
