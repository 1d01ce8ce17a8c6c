// Settings and the profile through the real window, one launcher start per `ctx.step`:
//   "settings"   sign in through the browser; Settings lists the games of the fake home and diagnostics
//                finds the stand-in; the profile editor saves a nickname, a bio and a PNG chosen through
//                the file input; the language switched in Settings changes every text on screen
//   "restart"    the language chosen before is still in force; sign-out from Settings shows the welcome gate
//   "signedOut"  a later start finds no session
// ctx.texts holds the launcher's text tables by language (plain texts only), ctx.games the rows the
// games card must show, ctx.profile the values to save.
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
  }, 20000);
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
  const notice = await until(() => updates?.querySelector('.kv-notice')?.textContent.trim(), 20000);
  check(`a manual check answers: ${ctx.updateNotice}`, notice === text(locale, ctx.updateNotice), notice);
  await shot();
}

// A picture made on the spot, handed to the file input the way a file chooser does.
async function choosePicture(input) {
  const canvas = document.createElement('canvas');
  canvas.width = 640;
  canvas.height = 400;
  const g = canvas.getContext('2d');
  g.fillStyle = '#2f8f6a';
  g.fillRect(0, 0, 640, 400);
  g.fillStyle = '#f3e9a6';
  g.beginPath();
  g.arc(320, 200, 120, 0, Math.PI * 2);
  g.fill();
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  const files = new DataTransfer();
  files.items.add(new File([blob], 'avatar.png', { type: 'image/png' }));
  input.files = files.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
}

// Whether this web view can write WebP at all: WebKitGTK falls back to PNG, and the editor must then refuse
// the picture with its processing message (the product's web view writes WebP).
function writesWebp() {
  const canvas = document.createElement('canvas');
  canvas.width = 2;
  canvas.height = 2;
  return canvas.toDataURL('image/webp').startsWith('data:image/webp;base64,');
}

async function editProfile() {
  document.querySelector('.side-profile-button')?.click();
  const form = await until(() => document.querySelector('form.kv-profile-form'));
  check('the profile button opens the profile editor', form, h1());
  if (!form) return;
  const [nameInput] = form.querySelectorAll('input.kv-input');
  setField(nameInput, ctx.profile.displayName);
  setField(form.querySelector('textarea'), ctx.profile.bio);
  const webp = writesWebp();
  check(`this web view ${webp ? 'writes' : 'cannot write'} WebP`, true);
  await choosePicture(form.querySelector('input[type=file]'));
  const processed = await until(() => !form.querySelector('fieldset').disabled && form.querySelector('.kv-profile-actions .kv-faint')?.textContent === ctx.editor.unsaved, 20000);
  check('the chosen picture is processed', processed, form.querySelector('.kv-profile-actions')?.textContent);
  const preview = () => document.querySelector('.kv-profile-identity .kv-avatar img')?.getAttribute('src') ?? '';
  const notice = () => document.querySelector('.kv-profile [role=status] .kv-notice')?.textContent ?? '';
  if (webp) {
    check('the chosen PNG becomes a WebP avatar in the preview', preview().startsWith('data:image/webp;base64,'), notice());
  } else {
    check('without WebP the editor refuses the picture with its processing message and keeps the initials',
      notice() === ctx.editor.photoError && preview() === '', `${notice()} ${preview().slice(0, 30)}`);
  }
  form.querySelector('button[type=submit]').click();
  const saved = await until(() => document.querySelector('.kv-profile [role=status] .kv-notice-success'), 20000);
  check('saving the profile reports success', saved, notice());
  const sidebar = await until(() => {
    const button = document.querySelector('.side-profile-button');
    const picture = Boolean(button?.querySelector('.kv-avatar img'));
    return button?.querySelector('.side-profile-name')?.textContent === ctx.profile.displayName && picture === webp;
  });
  check(`the sidebar shows the new nickname${webp ? ' and the picture' : ''}`, sidebar,
    document.querySelector('.side-profile-button')?.innerHTML.slice(0, 300));
  await shot();
}

async function firstStart() {
  const signIn = await until(() => document.querySelector('.welcome .kv-btn-primary'));
  check('the welcome gate offers sign-in', signIn, document.body.innerText.slice(0, 200));
  if (!signIn) return;
  signIn.click();
  const layout = await until(() => document.querySelector('.side-profile-name'), 30000);
  check('sign-in through the browser ends in the main layout', layout, document.body.innerText.slice(0, 300));
  if (!layout) return;

  await openSettings('en');
  await settingsCards('en');
  await editProfile();

  await openSettings('en');
  setField(document.getElementById('language'), 'uk');
  const switched = await until(() => h1() === text('uk', 'nav.settings'));
  check('choosing Українська in Settings switches the screen at once', switched, h1());
  await until(() => rowsOf(cardTitled(text('uk', 'settings.diagnostics'))).length === 4, 20000);
  checkLanguage('uk', 'after the switch');
  await shot();
}

async function restart() {
  check('the stored language wins over the system one after a restart', document.documentElement.lang === 'uk',
    document.documentElement.lang);
  const settings = await until(() => h1() === text('uk', 'nav.settings') && document.querySelector('.side-profile-name'), 30000);
  check('the restart opens Settings, the last section, signed in', settings, h1());
  await until(() => rowsOf(cardTitled(text('uk', 'settings.diagnostics'))).length === 4, 20000);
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
