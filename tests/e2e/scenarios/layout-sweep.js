// Every screen and state of the main and settings roads in one language, once at each window size
// (ctx.sizes, the first the size the window opens with): a newcomer browses as a guest, is asked to sign
// in from a server page and cancels, signs in, goes through the catalog and favourites (their cards read
// as a screen reader gets them), a server page (its history chart and store), the cart (the payment method
// chosen with the keyboard), a payment waited for and paid (the runner pays it in the "browser"), the order
// history, items, news, the profile (the avatar over the cover, a refused picture, a too-large picture, a
// one-letter nickname, a colour chosen with the keyboard, saved) and settings, and signs out. Real pointer
// clicks and key presses drive it. Each state is checked by layout-checks.js and photographed (the runner
// keeps the pictures); after a screen change focus and the scroll position are checked too, after a
// banner changes whether it can be seen.
// ctx: locale, texts (the launcher's plain texts in that language), sizes [{name, width, height}], server
// (a server name), product and blocked (titles of a product to buy and of a cart line that cannot be
// bought), editor (the profile editor's texts saved, photoError, photoLarge, nameError and reset).
const probe = window.webkit.messageHandlers.velkaProbe;
const channel = window.webkit.messageHandlers.velka;
const ctx = JSON.parse(context);

//INCLUDE render.js
//INCLUDE road-kit.js
//INCLUDE layout-checks.js
//INCLUDE accessible-screen.js

const t = (key) => ctx.texts[key];
let size = ctx.sizes[0];
let shots = 0;
const where = (state) => `${ctx.locale} ${size.name} ${state}`;
const heading = () => document.querySelector('main h1, .welcome h1');
const headingIs = (key) => heading()?.textContent.trim() === t(key);
const busy = () => document.querySelector('main .kv-skeleton');
const buttonNamed = (root, name) =>
  [...(root?.querySelectorAll('button') ?? [])].find((button) => button.textContent.trim() === name);
const noticeWith = (text) => [...document.querySelectorAll('.kv-notice')].find((notice) => notice.textContent.includes(text));
const bannerWith = (text) => {
  const notice = noticeWith(text);
  return notice?.closest('.banner-row') ?? notice;
};
const cardNamed = (name) =>
  [...document.querySelectorAll('article.kv-server')].find((card) => card.querySelector('.kv-server-title')?.textContent.trim() === name);
const productCard = () =>
  [...document.querySelectorAll('.product-card')].find((card) => card.querySelector('strong')?.textContent.trim() === ctx.product);
const slider = () => document.querySelector('.history-plot[role="slider"]');
const serverPageShown = () =>
  document.querySelector('.hero-art h1')?.textContent.trim() === ctx.server && slider()?.getAttribute('aria-valuetext') &&
  productCard()?.querySelector('button:not(:disabled)');

// Where the element lies once it has stopped moving (an animation or a late layout would move it under
// the pointer): the same box over two frames.
async function settledBox(element) {
  let last = null;
  for (let i = 0; i < 60; i++) {
    const box = element.getBoundingClientRect();
    if (last && ['left', 'top', 'width', 'height'].every((side) => box[side] === last[side])) return box;
    last = box;
    await frames();
  }
  return last;
}

// Where the pointer is, as the page last saw it move.
const pointer = { x: -1, y: -1 };
window.addEventListener('mousemove', (event) => Object.assign(pointer, { x: event.clientX, y: event.clientY }), true);

// The point at the element's centre once it has settled, or why it cannot be clicked.
async function pointOn(element) {
  const rect = await settledBox(element);
  const x = Math.round(rect.left + rect.width / 2);
  const y = Math.round(rect.top + rect.height / 2);
  const hit = document.elementFromPoint(x, y);
  return element.contains(hit) ? { x, y } : { covered: `${describe(element)} is covered by ${describe(hit)}` };
}

// A real click at the element's centre, as a person gives it: the element scrolled into view, the pointer
// moved over it first (a hover may move the layout, as a person sees before clicking), and the click given
// once the centre lies in the window with nothing over it. The screens scroll smoothly, and a list that
// loads or a screen that lays itself out again may move the element after the scroll: the element is
// scrolled to again whenever it has come to rest out of view, until it is there or the start's deadline
// has passed. False (and a failed check) when the element is missing or never comes to where it can be
// clicked.
async function press(element, what) {
  if (!element) {
    check(`${where(what)}: found`, false, document.querySelector('main')?.innerText.slice(0, 300) ?? document.body.innerText.slice(0, 300));
    return false;
  }
  let why = '';
  const point = await until(async () => {
    // an element the screen has replaced will not come back
    if (!element.isConnected) return { gone: `${describe(element)} has left the page` };
    why = whyHidden(element);
    if (why) {
      element.scrollIntoView({ block: 'nearest' });
      await settledBox(element);
      return null;
    }
    const over = await pointOn(element);
    if (over.covered) {
      why = over.covered;
      return null;
    }
    if (pointer.x !== over.x || pointer.y !== over.y) {
      await probe.postMessage({ op: 'move', x: over.x, y: over.y });
      await until(() => pointer.x === over.x && pointer.y === over.y);
    }
    const at = await pointOn(element);
    why = at.covered ?? '';
    return at.covered ? null : at;
  });
  if (!point || point.gone) {
    check(`${where(what)}: can be clicked`, false, point?.gone ?? why);
    return false;
  }
  return probe.postMessage({ op: 'click', x: point.x, y: point.y });
}

const key = (keys) => probe.postMessage({ op: 'key', keys });
const BANNER_GAP = 16;


// The state as it stands: its layout checks and its picture.
async function state(name) {
  await frames();
  checkLayout(where(name));
  if (ctx.readScreens.includes(size.name)) await readScreen(where(name));
  shots++;
  await askRunner({ shot: `${ctx.locale}-${size.name}-${String(shots).padStart(2, '0')}-${name}.png` });
}

// A screen change: once `ready` holds and nothing is loading, focus is on an element of the new screen and
// the screen opens at its top.
async function screen(name, ready) {
  const shown = await until(() => ready() && !busy());
  check(`${where(name)}: shows`, shown, document.querySelector('main')?.innerText.slice(0, 300) ?? document.body.innerText.slice(0, 300));
  await frames();
  checkFocus(where(name));
  // where the screen change put the focus (its heading, or the main area) is a starting point: no outline
  const start = document.activeElement;
  if (start?.matches('main, h1')) {
    const { outlineStyle, outlineWidth } = getComputedStyle(start);
    check(`${where(name)}: the ${start.localName} focused on the screen change shows no outline`,
      outlineStyle === 'none' || parseFloat(outlineWidth) === 0, `${outlineStyle} ${outlineWidth}`);
  }
  const top = scrollerOf(heading());
  check(`${where(name)}: opens at its top`, !top || top.scrollTop === 0, `${describe(top)} scrolled to ${top?.scrollTop}`);
  await state(name);
  return shown;
}

// A banner that has just appeared or changed: it can be seen, and with `announced` it is read out
// (inside a polite live region).
async function banner(name, text, { announced = false } = {}) {
  const shown = await until(() => bannerWith(text));
  if (announced) {
    const region = noticeWith(text)?.closest('[aria-live], [role=status], [role=alert]');
    check(`${where(name)}: the banner is announced politely`,
      region && (region.getAttribute('aria-live') ?? 'polite') === 'polite' && region.getAttribute('role') !== 'alert',
      region ? region.outerHTML.slice(0, 120) : 'in no live region');
  }
  check(`${where(name)}: the banner shows`, shown,
    `banners: ${document.querySelector('.banners')?.innerText ?? 'none'}; notices: ${[...document.querySelectorAll('main .kv-notice')].map((n) => n.textContent).join(' | ')}`);
  await frames();
  checkBanner(where(name), bannerWith(text));
  // the screen keeps a gap below the banners however far it is scrolled: the gap is not the scroller's
  const banners = [...document.querySelectorAll('.banners .kv-notice, .banners .kv-btn')];
  const scroller = document.querySelector('.banners + .main-scroll');
  if (banners.length > 0 && scroller) {
    const gap = scroller.getBoundingClientRect().top - Math.max(...banners.map((element) => element.getBoundingClientRect().bottom));
    check(`${where(name)}: the screen's scroller begins at least ${BANNER_GAP} px below the banners`, gap >= BANNER_GAP, `${Math.round(gap)} px`);
  }
  await state(name);
  return shown;
}

// A file handed to the picture input as the file chooser hands it over (the chooser itself is the
// system's, outside the page).
function chooseFile(name, bytes) {
  const input = document.querySelector('form.kv-profile-form input[type=file]');
  const files = new DataTransfer();
  files.items.add(new File([bytes], name, { type: 'image/png' }));
  input.files = files.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
}

// A message of the profile editor that has just appeared: beside its control, in view, announced.
async function editorMessage(name, control, text) {
  const shown = await until(() => noticeWith(text));
  check(`${where(name)}: the message shows`, shown, [...document.querySelectorAll('main .kv-notice')].map((n) => n.textContent).join(' | '));
  await frames();
  checkMessage(where(name), control, noticeWith(text));
  await state(name);
}

// A radio group driven by arrow keys, its focus in the group: the key chooses the next option (the
// previous one from the last), which then has the focus and shows its focus outline.
const radiosOf = (group) => [...(group?.querySelectorAll('input[type=radio]') ?? [])];
const arrowFrom = (options, index) => (index === options.length - 1 ? index - 1 : index + 1);
async function arrowKeyChoice(name, group) {
  const chosen = group?.querySelector('input:checked');
  const options = radiosOf(group);
  await key(chosen === options.at(-1) ? 'Left' : 'Right');
  const next = await until(() => {
    const now = group?.querySelector('input:checked');
    return now && now !== chosen && document.activeElement === now ? now : null;
  });
  check(`${where(name)}: an arrow key chooses another option and focuses it`, next,
    `was ${chosen?.value}, now ${group?.querySelector('input:checked')?.value}, focus on ${describe(document.activeElement)}`);
  checkFocus(where(name));
  const option = next?.closest('label');
  check(`${where(name)}: the option the arrow key chose shows its focus outline`,
    option && getComputedStyle(option).outlineStyle !== 'none', `outline ${option && getComputedStyle(option).outline}`);
  await state(name);
}

// The same after a click on another option of the group, which chooses and focuses it: one from which the
// arrow key does not lead back to the option chosen before, where there is one (the choice then differs).
async function clickThenArrowKey(name, group) {
  const options = radiosOf(group);
  const start = options.findIndex((option) => option.checked);
  const others = options.filter((_, index) => index !== start);
  const other = others.find((option) => arrowFrom(options, options.indexOf(option)) !== start) ?? others[0];
  await press(other?.closest('label'), `${name} option`);
  const focused = await until(() => other.checked && document.activeElement === other);
  check(`${where(name)}: a click on an option chooses and focuses it`, focused, `focus on ${describe(document.activeElement)}`);
  await arrowKeyChoice(name, group);
}

// What a screen reader gets of the screen's cards, as the screen opened: the runner reads the window's
// accessibility tree and compares it with the cards shown; nothing scrolls meanwhile. The texts compared:
// the badges, each item of the meta line, the description and the players (not the times, which move on).
const TEXTS_READ = '.kv-badge, .kv-server-meta > span, .kv-server-body > .kv-muted, .kv-server-figures > :first-child';
async function readAloud(name) {
  const textOf = (element) => element.textContent.replace(/\s+/g, ' ').trim();
  const cards = [...document.querySelectorAll('main article.kv-server')].map((card) => ({
    title: textOf(card.querySelector('.kv-server-title')),
    texts: [...card.querySelectorAll(TEXTS_READ)].map(textOf).filter(Boolean),
  }));
  const answered = await askRunner({ action: 'readCards', where: where(name), cards });
  check(`${where(name)}: the runner read the accessibility tree`, answered);
  const scroller = scrollerOf(heading());
  check(`${where(name)}: the screen stayed at its top while it was read`, !scroller || scroller.scrollTop === 0, `scrolled to ${scroller?.scrollTop}`);
}

async function section(shortcut, name, ready) {
  await key(shortcut);
  return screen(name, ready);
}

async function asGuest() {
  await until(() => headingIs('welcome.title'));
  await state('welcome');
  await press(buttonNamed(document.querySelector('.welcome'), t('welcome.guest')), 'welcome guest');
  await screen('catalog-guest', () => headingIs('nav.catalog') && cardNamed(ctx.server));
  await press(cardNamed(ctx.server)?.querySelector('.kv-server-title'), 'catalog-guest server title');
  await screen('server-guest', serverPageShown);
  await press(productCard()?.querySelector('button'), 'server-guest add to cart');
  await banner('sign-in-waiting', t('signIn.waiting'), { announced: true });
  await press(buttonNamed(bannerWith(t('signIn.waiting')), t('common.cancel')), 'sign-in-waiting cancel');
  const cancelled = await until(() => !bannerWith(t('signIn.waiting')));
  check(`${where('sign-in-cancelled')}: the banner goes`, cancelled);
  await frames();
  checkFocus(where('sign-in-cancelled'));
  // an account section as a guest, reached by its shortcut
  await section('ctrl+3', 'favorites-guest', () =>
    document.querySelector('.side nav button[aria-current=page]')?.textContent.includes(t('nav.favorites')));
}

async function signIn() {
  await askRunner({ action: 'signIn', mode: 'auto' });
  await press(buttonNamed(document.querySelector('.side-foot'), t('common.signIn')), 'sidebar sign in');
  const signedIn = await until(() => document.querySelector('.side-profile-name'));
  check(`${where('sign-in')}: the account is signed in`, signedIn, document.body.innerText.slice(0, 300));
  return signedIn;
}

// Play from the keyboard on the right-most card of the first rows, scrolled to the bottom of the screen
// where the launch result shows: the result leaves the focused Play button uncovered. Escape closes it.
async function launchToast() {
  const plays = [...document.querySelectorAll('.server-grid button')].filter((b) => b.textContent.trim() === t('launch.play'));
  const play = plays.slice(0, 4).sort((a, b) => b.getBoundingClientRect().right - a.getBoundingClientRect().right)[0];
  check(`${where('catalog-launch')}: a card offers Play`, play, `${plays.length} Play buttons`);
  if (!play) return;
  play.scrollIntoView({ block: 'end' });
  check(`${where('catalog-launch')}: the Play button comes into view`, await until(() => !whyHidden(play), 5000), whyHidden(play));
  play.focus({ preventScroll: true });
  await key('Return');
  const toast = await until(() => document.querySelector('.launch-toast'), 20000);
  check(`${where('catalog-launch')}: Play shows the launch result`, toast);
  if (!toast) return;
  await frames();
  const a = toast.getBoundingClientRect();
  const b = document.activeElement.getBoundingClientRect();
  const covers = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  check(`${where('catalog-launch')}: the launch result covers nothing that has the focus`, !covers,
    `result ${[a.left, a.top, a.right, a.bottom].map(Math.round)}, ${describe(document.activeElement)} ${[b.left, b.top, b.right, b.bottom].map(Math.round)}`);
  await state('catalog-launch');
  await key('Escape');
  check(`${where('catalog-launch')}: Escape closes the launch result`, await until(() => !document.querySelector('.launch-toast'), 5000));
}

async function serverPage() {
  await section('ctrl+1', 'catalog', () => headingIs('nav.catalog') && cardNamed(ctx.server));
  const head = document.querySelector('.catalog-page-head')?.getBoundingClientRect();
  const grid = document.querySelector('.server-grid')?.getBoundingClientRect();
  check(`${where('catalog')}: the head row ends where the card grid ends`, head && grid && Math.abs(head.right - grid.right) <= SPARE,
    `head ends at ${head?.right}, grid at ${grid?.right}`);
  await readAloud('catalog');
  await launchToast();
  await section('ctrl+3', 'favorites', () => headingIs('nav.favorites') && document.querySelector('main article.kv-server, main .kv-empty, main p'));
  await readAloud('favorites');
  await key('ctrl+1');
  await until(() => headingIs('nav.catalog') && cardNamed(ctx.server));
  await press(cardNamed(ctx.server)?.querySelector('.kv-server-title'), 'catalog server title');
  await screen('server', serverPageShown);

  await press(slider(), 'server history chart');
  const onChart = await until(() => document.activeElement === slider());
  check(`${where('server-history')}: a click on the chart focuses it`, onChart, `focus on ${describe(document.activeElement)}`);
  await key('Home');
  const first = await until(() => slider()?.getAttribute('aria-valuenow') === '0');
  check(`${where('server-history')}: Home moves the chart to its first slot`, first, slider()?.getAttribute('aria-valuenow'));
  // At the first slot the cursor runs along the left edge, where the axis labels are: a label it meets
  // must lie over it on an opaque ground, so that the line passes behind the text.
  const cursor = document.querySelector('.history-cursor')?.getBoundingClientRect();
  const opaque = (element) => /^rgb\(|^rgba\(.*, 1\)$/.test(getComputedStyle(element).backgroundColor);
  // What is drawn on top where the cursor meets the label; the label lets the pointer through to the chart,
  // so it takes hits for the moment of the question.
  const drawnOnTop = (label, box) => {
    label.style.pointerEvents = 'auto';
    const hit = document.elementFromPoint((cursor.left + cursor.right) / 2, (box.top + box.bottom) / 2);
    label.style.pointerEvents = '';
    return hit;
  };
  const crossed = [...document.querySelectorAll('.history-y')].filter((label) => {
    const box = label.getBoundingClientRect();
    const meets = cursor && cursor.left < box.right && box.left < cursor.right && cursor.top < box.bottom && box.top < cursor.bottom;
    return meets && !(label.contains(drawnOnTop(label, box)) && opaque(label));
  });
  check(`${where('server-history')}: the chart's cursor crosses no axis label`, first && crossed.length === 0,
    crossed.map((label) =>
      `${describe(label)} on ${getComputedStyle(label).backgroundColor}, ${describe(drawnOnTop(label, label.getBoundingClientRect()))} on top`,
    ).join(', '));
  await state('server-history');

  await press(productCard()?.querySelector('button'), 'server add to cart');
  const toCart = await until(() => buttonNamed(document.querySelector('main'), t('products.checkout')));
  check(`${where('server-store')}: the store offers the way to the cart`, toCart);
  await state('server-store');
  await press(toCart, 'server go to cart');
}

async function pay() {
  const lines = () => [...(document.querySelectorAll('main section.kv-card li') ?? [])];
  await screen('cart', () => headingIs('nav.purchases') && lines().some((line) => line.textContent.startsWith(ctx.product)));
  const remove = document.querySelector(`main button[aria-label="${t('purchases.removeAria').replace('{title}', ctx.blocked)}"]`);
  if (remove) {
    await press(remove, 'cart remove blocked line');
    await until(() => !lines().some((line) => line.textContent.startsWith(ctx.blocked)));
  }
  // The payment methods by keyboard: from the first consent, Shift+Tab comes back to the chosen method
  // (card) and an arrow key chooses the next; a click on card and an arrow key again; and back to card.
  const consents = [...document.querySelectorAll('main .kv-check input[type=checkbox]')];
  const methods = document.querySelector('main .pay-methods');
  if (await press(consents[0], 'cart consent')) {
    check(`${where('cart')}: a click on the consent focuses it`, await until(() => document.activeElement === consents[0]),
      `focus on ${describe(document.activeElement)}`);
    await key('shift+Tab');
    const back = await until(() => document.activeElement === methods?.querySelector('input:checked'));
    check(`${where('cart-method-keys')}: Shift+Tab from the consent reaches the chosen method`, back, `focus on ${describe(document.activeElement)}`);
    await arrowKeyChoice('cart-method-keys', methods);
    await clickThenArrowKey('cart-method-click', methods);
    await arrowKeyChoice('cart-method-back', methods);
  }
  for (const box of consents) {
    if (!box.checked && (await press(box, 'cart consent'))) {
      check(`${where('cart')}: a click ticks the consent`, await until(() => box.checked));
    }
  }
  const payButton = await until(() => {
    const button = buttonNamed(document.querySelector('main'), t('purchases.pay'));
    return button && !button.disabled ? button : null;
  });
  check(`${where('cart')}: the cart can be paid`, payButton, document.querySelector('main')?.innerText.slice(0, 400));
  if (!(await press(payButton, 'cart pay'))) return;
  if (!(await banner('payment-waiting', t('payment.waiting.title'), { announced: true }))) return;
  checkFocus(where('payment-waiting'));
  await askRunner({ action: 'settle', outcome: 'paid' });
  await banner('payment-paid', t('payment.paid'), { announced: true });
  const history = await until(() => document.querySelector('main table tbody tr'));
  check(`${where('order-history')}: the history lists the order`, history);
  history?.scrollIntoView({ block: 'nearest' });
  await state('order-history');
  await press(buttonNamed(bannerWith(t('payment.paid')), t('common.close')), 'payment-paid close');
  await until(() => !bannerWith(t('payment.paid')));
}

async function profile() {
  await section('ctrl+6', 'profile', () => document.querySelector('form.kv-profile-form'));
  // The avatar rises 28 px into the hero's cover and is drawn over it: what lies at its top centre is
  // the avatar (its picture or initials).
  const avatar = document.querySelector('.kv-profile-identity .kv-avatar');
  const face = avatar?.getBoundingClientRect();
  const cover = document.querySelector('.kv-profile-cover')?.getBoundingClientRect();
  const onTop = face && document.elementFromPoint(face.left + face.width / 2, face.top + 2);
  check(`${where('profile')}: the avatar rises 28 px into the cover`, face && cover && Math.abs(cover.bottom - face.top - 28) <= 1,
    `avatar top ${face?.top}, cover bottom ${cover?.bottom}`);
  check(`${where('profile')}: the avatar is drawn over the cover`, onTop && avatar.contains(onTop), `${describe(onTop)} at the avatar's top centre`);
  // Every text on screen is the interface's own: no file button or validation bubble of the web view,
  // which speaks the system's language.
  const form = document.querySelector('form.kv-profile-form');
  const nativeFile = [...(form?.querySelectorAll('input[type=file]') ?? [])].find((input) => {
    const rect = input.getBoundingClientRect();
    return rect.width > 2 && rect.height > 2 && getComputedStyle(input).visibility !== 'hidden';
  });
  check(`${where('profile')}: the picture is chosen through the interface's own button`, !nativeFile, describe(nativeFile));
  check(`${where('profile')}: the editor checks its fields itself, with the web view's validation off`, form?.noValidate === true,
    `noValidate ${form?.noValidate}`);
  // Pictures the editor refuses: a file that is no picture under a picture's name, and one over 5 MiB.
  const photoButton = form?.querySelector('.kv-profile-file button');
  chooseFile('notes.png', 'not a picture');
  await editorMessage('profile-picture-refused', photoButton, ctx.editor.photoError);
  chooseFile('huge.png', new Uint8Array(5_242_881));
  await editorMessage('profile-picture-large', photoButton, ctx.editor.photoLarge);
  // A one-letter nickname, sent with Enter from its field.
  const nickname = form?.querySelector('input[autocomplete=nickname]');
  await press(nickname, 'profile nickname');
  await key('ctrl+a');
  await key('x');
  await key('Return');
  await editorMessage('profile-nickname-short', nickname, ctx.editor.nameError);
  await press(buttonNamed(form, ctx.editor.reset), 'profile discard');
  const discarded = await until(() => !noticeWith(ctx.editor.nameError) && nickname?.value.length > 1);
  check(`${where('profile')}: Discard drops the edits and the message`, discarded, nickname?.value);
  // A bio of one long word: it wraps inside the hero as it is typed (the layout checks find what runs out).
  setField(form?.querySelector('textarea'), 'Velka'.repeat(30));
  const longBio = await until(() => document.querySelector('.kv-profile-identity-copy p')?.textContent.length === 150, 5000);
  check(`${where('profile-long-bio')}: the hero shows the bio being typed`, longBio);
  // the hero cuts off what runs out of it, so its lines are measured against the hero's text column
  const lines = document.createRange();
  lines.selectNodeContents(longBio ? document.querySelector('.kv-profile-identity-copy p') : document.body);
  const right = Math.max(...[...lines.getClientRects()].map((line) => line.right));
  const column = document.querySelector('.kv-profile-identity-copy')?.getBoundingClientRect().right;
  check(`${where('profile-long-bio')}: the long word wraps inside the hero`, longBio && right <= column + SPARE,
    `lines end at ${Math.round(right)}, the column at ${Math.round(column)}`);
  await state('profile-long-bio');
  await press(buttonNamed(form, ctx.editor.reset), 'profile long bio discard');
  await clickThenArrowKey('profile-colour', document.querySelector('.kv-profile-colors'));
  await press(document.querySelector('form.kv-profile-form button[type=submit]'), 'profile save');
  const saved = await until(() => noticeWith(ctx.editor.saved));
  check(`${where('profile-saved')}: the profile is saved`, saved);
  await frames();
  checkFocus(where('profile-saved'));
  await state('profile-saved');
}

async function signOut() {
  await section('ctrl+7', 'settings', () => headingIs('nav.settings'));
  await press(buttonNamed(document.querySelector('main'), t('common.signOut')), 'settings sign out');
  await screen('signed-out', () => headingIs('welcome.title'));
  await askRunner({ action: 'signIn', mode: null });
}

async function sweep() {
  check(`${ctx.locale}: the page language is ${ctx.locale}`, document.documentElement.lang === ctx.locale, document.documentElement.lang);
  for (const [index, next] of ctx.sizes.entries()) {
    size = next;
    if (index > 0) await askRunner({ action: 'resize', width: size.width, height: size.height });
    const sized = await until(() => innerWidth === size.width && innerHeight === size.height);
    check(`${where('window')}: the window is ${size.width} x ${size.height}`, sized, `${innerWidth} x ${innerHeight}`);
    await asGuest();
    if (!(await signIn())) return;
    await serverPage();
    await pay();
    await section('ctrl+4', 'items', () => headingIs('nav.items') && document.querySelector('main li.kv-card'));
    await section('ctrl+2', 'news', () => headingIs('nav.news') && document.querySelector('.news-list > *'));
    await profile();
    await signOut();
  }
}

const rendered = await waitForFirstRender(probe);
check('the embedded page renders into #root', rendered, firstRenderStall);
try {
  await sweep();
} catch (error) {
  check(`the sweep in ${ctx.locale} ran to its end`, false, error?.stack ?? JSON.stringify(error));
}
return { results, then: 'close' };
