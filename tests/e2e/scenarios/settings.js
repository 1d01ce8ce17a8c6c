// Settings and the profile through the real window, one launcher start per `ctx.step`:
//   "settings"   sign in through the browser; Settings lists the games of the fake home and diagnostics
//                finds the stand-in; the profile editor saves a nickname and a bio, then a PNG and a JPEG
//                chosen through its picture button; the language switched in Settings changes every text
//                on screen
//   "restart"    the language chosen before is still in force; sign-out from Settings shows the welcome gate
//   "signedOut"  a later start finds no session
// ctx.texts holds the launcher's text tables by language (plain texts only), ctx.games the rows the
// games card must show, ctx.profile the values to save, ctx.pictures the picture files ({kind, path}) to choose.
const probe = window.webkit.messageHandlers.velkaProbe;
const channel = window.webkit.messageHandlers.velka;
const ctx = JSON.parse(context);

//INCLUDE render.js
//INCLUDE road-kit.js

const text = (locale, key) => ctx.texts[locale][key];
const h1 = () => document.querySelector('main h1')?.textContent.trim() ?? '';
const tabs = () => [...document.querySelectorAll('nav.kv-tabs .kv-tab')];
const cardTitled = (title) =>
  [...document.querySelectorAll('.settings-card')].find((card) => card.querySelector('h2')?.textContent.trim() === title);
const rowsOf = (card) =>
  [...(card?.querySelectorAll('dt') ?? [])].map((dt) => `${dt.textContent}: ${dt.nextElementSibling?.textContent}`);
const buttonNamed = (root, name) => [...(root?.querySelectorAll('button') ?? [])].find((b) => b.textContent.trim() === name);

async function openSettings(locale) {
  tabs()[6]?.click();
  const shown = await until(() => h1() === text(locale, 'nav.settings'));
  check(`Settings opens (${locale})`, shown, h1());
}

// Every plain launcher text of the other languages that the language in force does not share.
function foreignTextsOnScreen(locale) {
  const own = new Set(Object.values(ctx.texts[locale]));
  const screenText = document.body.innerText;
  const foreign = [];
  for (const [other, table] of Object.entries(ctx.texts)) {
    if (other === locale) continue;
    for (const value of Object.values(table)) {
      if (value.length >= 4 && !own.has(value) && screenText.includes(value)) foreign.push(`${other}: ${value}`);
    }
  }
  return foreign;
}

function checkLanguage(locale, when) {
  check(`${when}: the page language is ${locale}`, document.documentElement.lang === locale, document.documentElement.lang);
  const expected = ['nav.settings', 'settings.account', 'settings.language', 'settings.games', 'settings.updates',
    'settings.diagnostics', 'nav.catalog', 'nav.news', 'nav.profile', 'settings.checkUpdates', 'diag.rerun'];
  const missing = expected.filter((key) => !document.body.innerText.includes(text(locale, key)));
  check(`${when}: the headings, the sidebar and the buttons read in ${locale}`, missing.length === 0, missing.join(', '));
  const foreign = foreignTextsOnScreen(locale);
  check(`${when}: no text of another language is left on screen`, foreign.length === 0, foreign.join(' | '));
}

async function settingsCards(locale) {
  const games = await until(() => {
    const rows = rowsOf(cardTitled(text(locale, 'settings.games')));
    return rows.length === ctx.games.length ? rows : null;
  });
  check('Settings lists Steam and the games found in the home folder', JSON.stringify(games) === JSON.stringify(ctx.games),
    JSON.stringify(rowsOf(cardTitled(text(locale, 'settings.games')))));
  const steam = cardTitled(text(locale, 'settings.games'))?.querySelector('dd');
  check('the Steam row carries the Steam folder as its title', steam?.title === ctx.steamPath, steam?.title);

  const diagnostics = cardTitled(text(locale, 'settings.diagnostics'));
  const reachable = await until(() => {
    const rows = rowsOf(diagnostics);
    return rows.length === 4 ? rows : null;
  });
  const server = reachable?.[1] ?? '';
  const pattern = new RegExp(`^${text(locale, 'diag.server')}: ${text(locale, 'diag.reachable').replace('({ms} ms)', '\\((\\d+) ms\\)')}$`);
  check('diagnostics shows the stand-in reachable with its latency', pattern.test(server), JSON.stringify(reachable));
  check('diagnostics shows the secure store available and the account signed in',
    reachable?.[2]?.endsWith(text(locale, 'diag.available')) && reachable?.[3]?.endsWith(text(locale, 'diag.signedIn')),
    JSON.stringify(reachable));

  const updates = cardTitled(text(locale, 'settings.updates'));
  const version = await until(() => updates?.querySelector('.settings-version')?.textContent);
  check('the updates card shows the running version', version === text(locale, 'settings.version').replace('{version}', ctx.version), version);
  buttonNamed(updates, text(locale, 'settings.checkUpdates'))?.click();
  const notice = await until(() => updates?.querySelector('.kv-notice')?.textContent.trim());
  check(`a manual check answers: ${ctx.updateNotice}`, notice === text(locale, ctx.updateNotice), notice);
  await shot();
}

// A real click on the editor's own picture button opens the web view's file chooser, which the probe
// answers with the runner's file, as a person picking it in the dialog would.
async function chooseThroughButton(form, file) {
  const button = buttonNamed(form, ctx.editor.photo);
  button?.scrollIntoView({ block: 'center' });
  await frames();
  const box = button?.getBoundingClientRect();
  const x = Math.round((box?.left ?? 0) + (box?.width ?? 0) / 2);
  const y = Math.round((box?.top ?? 0) + (box?.height ?? 0) / 2);
  const reachable = Boolean(button?.contains(document.elementFromPoint(x, y)));
  check(`the picture button can be clicked (${file.kind})`, reachable, button ? `${x},${y}` : 'no button');
  if (!reachable) return;
  await probe.postMessage({ op: 'chooseFiles', paths: [file.path] });
  await probe.postMessage({ op: 'click', x, y });
}

// Whether this web view writes WebP itself (WebKitGTK falls back to PNG, and the launcher's native side
// encodes the picture); either way the avatar must come out as WebP.
function writesWebp() {
  const canvas = document.createElement('canvas');
  canvas.width = 2;
  canvas.height = 2;
  return canvas.toDataURL('image/webp').startsWith('data:image/webp;base64,');
}

// An avatar picture that is on screen: the given source, decoded at 256 x 256.
const shownAvatar = (img, src) => img?.getAttribute('src') === src && img.complete && img.naturalWidth === 256 && img.naturalHeight === 256;

async function editProfile() {
  document.querySelector('.side-profile-button')?.click();
  const form = await until(() => document.querySelector('form.kv-profile-form'));
  check('the profile button opens the profile editor', form, h1());
  if (!form) return;
  const [nameInput] = form.querySelectorAll('input.kv-input');
  setField(nameInput, ctx.profile.displayName);
  setField(form.querySelector('textarea'), ctx.profile.bio);
  check(`this web view ${writesWebp() ? 'writes WebP itself' : 'cannot write WebP: the launcher encodes the avatar'}`, true);
  const heroImage = () => document.querySelector('.kv-profile-identity .kv-avatar img');
  const notice = () => document.querySelector('.kv-profile [role=status] .kv-notice')?.textContent ?? '';
  let saved = '';
  // Each picture is chosen, shown and saved in turn; the runner reads what the stand-in received.
  for (const file of ctx.pictures) {
    const before = heroImage()?.getAttribute('src') ?? '';
    await chooseThroughButton(form, file);
    const made = await until(() => {
      const src = heroImage()?.getAttribute('src') ?? '';
      return src !== before && src.startsWith('data:image/webp;base64,') && shownAvatar(heroImage(), src) ? src : null;
    });
    check(`the ${file.kind} chosen through the picture button becomes a WebP avatar in the preview`, made,
      `${notice()} ${(heroImage()?.getAttribute('src') ?? '').slice(0, 40)}`);
    if (!made) return;
    form.querySelector('button[type=submit]').click();
    const done = await until(() => document.querySelector('.kv-profile [role=status] .kv-notice-success'));
    check(`saving the profile with the ${file.kind} reports success`, done, notice());
    saved = made;
  }
  const sidebar = await until(() => {
    const button = document.querySelector('.side-profile-button');
    return button?.querySelector('.side-profile-name')?.textContent === ctx.profile.displayName &&
      shownAvatar(button.querySelector('.kv-avatar img'), saved);
  });
  check('the sidebar shows the new nickname and the saved picture', sidebar,
    document.querySelector('.side-profile-button')?.innerHTML.slice(0, 300));
  await shot();
}

async function firstStart() {
  const signIn = await until(() => document.querySelector('.welcome .kv-btn-primary'));
  check('the welcome gate offers sign-in', signIn, document.body.innerText.slice(0, 200));
  if (!signIn) return;
  signIn.click();
  const layout = await until(() => document.querySelector('.side-profile-name'));
  check('sign-in through the browser ends in the main layout', layout, document.body.innerText.slice(0, 300));
  if (!layout) return;

  await openSettings('en');
  await settingsCards('en');
  await editProfile();

  await openSettings('en');
  setField(document.getElementById('language'), 'uk');
  const switched = await until(() => h1() === text('uk', 'nav.settings'));
  check('choosing Українська in Settings switches the screen at once', switched, h1());
  await until(() => rowsOf(cardTitled(text('uk', 'settings.diagnostics'))).length === 4);
  checkLanguage('uk', 'after the switch');
  await shot();
}

async function restart() {
  check('the stored language wins over the system one after a restart', document.documentElement.lang === 'uk',
    document.documentElement.lang);
  const settings = await until(() => h1() === text('uk', 'nav.settings') && document.querySelector('.side-profile-name'));
  check('the restart opens Settings, the last section, signed in', settings, h1());
  await until(() => rowsOf(cardTitled(text('uk', 'settings.diagnostics'))).length === 4);
  checkLanguage('uk', 'after the restart');

  const account = cardTitled(text('uk', 'settings.account'));
  buttonNamed(account, text('uk', 'common.signOut'))?.click();
  const welcome = await until(() => document.querySelector('.welcome h1')?.textContent === text('uk', 'welcome.title'));
  check('sign-out from Settings returns to the welcome gate', welcome, document.body.innerText.slice(0, 200));
  await shot();
  check('auth_status answers false after sign-out', (await invoke('auth_status')) === false);
}

async function signedOut() {
  check('the next start finds no session', (await invoke('auth_status')) === false);
  const welcome = await until(() => document.querySelector('.welcome h1')?.textContent === text('uk', 'welcome.title'));
  check('the next start shows the welcome gate', welcome, document.body.innerText.slice(0, 200));
}

const steps = { settings: firstStart, restart, signedOut };

return runStep(steps);
