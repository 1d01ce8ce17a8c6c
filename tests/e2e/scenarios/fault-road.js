// Bad platform replies and dropped connections through the real window, one launcher start per
// `ctx.step` (the runner, fault-road.mjs, sits in front of the platform as a fault-injecting proxy):
//   "screens"  sign in; then, case by case, the screens meet wrong-typed, wrong-shaped and lost replies
//              (writes whose reply is lost after the platform made them, profile saves included, show the
//              platform's state without a manual reload), a checkout whose reply is lost, and payment
//              tracking through an oversized and a refused poll
//   "account"  the account record and the platform information are wrong-shaped at start
// At each case the page pauses until the runner has armed that case's faults (`ctx.cases` lists them in
// order). Whatever a fault does, the window must never go blank, a screen must show its invalid-response
// error with Try again (or keep its data with the stale warning), and a saved copy must stay as it was.
// ctx.texts: the interface's texts the checks look for.
const probe = window.webkit.messageHandlers.velkaProbe;
const channel = window.webkit.messageHandlers.velka;
const ctx = JSON.parse(context);

//INCLUDE render.js
//INCLUDE road-kit.js

const text = ctx.texts;
// How long a screen may take to show what a reply from the proxy on loopback does to it.
const REACTION_MS = 10000;
const settle = (find) => until(find, REACTION_MS);
const main = () => document.querySelector('main');
const mainText = () => main()?.innerText ?? '';
const h1 = () => document.querySelector('main h1')?.textContent.trim() ?? '';
const sideButtons = () => [...document.querySelectorAll('.side nav button')];
const buttonNamed = (scope, name) => [...(scope?.querySelectorAll('button') ?? [])].find((b) => b.textContent.trim() === name);
const cards = () => [...document.querySelectorAll('article.kv-server')];
const cardNamed = (name) => cards().find((card) => card.querySelector('.kv-server-title')?.textContent.trim() === name);
// The card a heading titles: the scrolling area around the screen is a named section too, so the nearest one.
const sectionTitled = (title) =>
  [...document.querySelectorAll('main section h2')].find((h) => h.textContent === title)?.closest('section');
const history = () => sectionTitled('Order history');
const cartCard = () => sectionTitled('Cart');
const stale = (scope = main()) =>
  [...(scope?.querySelectorAll('.kv-notice-warning') ?? [])].some((notice) => notice.textContent.includes(text.stale));
const describe = (scope = main()) => (scope?.innerText ?? 'nothing').replace(/\s+/g, ' ').slice(0, 300);

// The invalid-response error panel of a screen or a card, with its Try again button.
function invalidPanel(scope) {
  const panel = scope?.querySelector('.kv-state-error');
  return panel && panel.textContent.includes(text.invalid) ? buttonNamed(panel, text.retry) ?? null : null;
}

// Never a blank window: the root holds visible text.
function checkNotBlank(when) {
  const root = document.getElementById('root');
  check(`${when}: the window is not blank`, root && root.childElementCount > 0 && root.innerText.trim().length > 0,
    `#root has ${root?.childElementCount} children`);
}

// The account's error state for a record that does not read as an account: the invalid-response text and
// nothing else (no validation message), Try again, Continue without an account and Sign out. Answers its
// Try again button.
function accountGate() {
  const box = document.querySelector('.welcome');
  const reason = [...(box?.querySelectorAll('.kv-notice') ?? [])].map((notice) => notice.textContent.trim());
  const ways = [text.retry, text.guest, text.signOut].map((name) => buttonNamed(box, name));
  return reason.length === 1 && reason[0] === text.invalid && ways.every(Boolean) ? ways[0] : null;
}

let caseIndex = 0;
// Pauses until the runner has armed the named case's faults. Cases a failed step left out before it are
// still let pass one by one (their arming does no harm), so that the runner's turn stays the page's.
async function armed(name) {
  while (caseIndex < ctx.cases.length && ctx.cases[caseIndex] !== name) {
    caseIndex++;
    await askRunner();
  }
  caseIndex++;
  const answered = caseIndex <= ctx.cases.length && (await askRunner());
  check(`the runner armed "${name}"`, answered, caseIndex <= ctx.cases.length ? 'no answer' : 'the runner has no such case left');
  return answered;
}

const saved = (key) => localStorage.getItem(key);

async function openSection(index, title) {
  sideButtons()[index]?.click();
  return settle(() => h1() === title);
}

// The screen leaves and comes back, so that it loads afresh.
async function reopen(index, title) {
  await openSection(index === 0 ? 6 : 0, index === 0 ? 'Settings' : 'Servers');
  return openSection(index, title);
}

async function signIn() {
  const button = await until(() => document.querySelector('.welcome .kv-btn-primary'));
  check('the welcome gate offers sign-in', button, describe(document.body));
  button?.click();
  const layout = await until(() => document.querySelector('.side-profile-name'));
  check('sign-in through the browser, past the proxy, ends in the main layout', layout, describe(document.body));
  return layout;
}

async function catalogRefresh() {
  const shown = await until(() => (cards().length >= 10 && saved('kv_launcher_catalog_en') ? cards().length : 0));
  check('the catalog shows the servers and saves its copy', shown, describe());
  const copy = saved('kv_launcher_catalog_en');
  if (!(await armed('catalog refresh wrong-typed'))) return;
  buttonNamed(document.querySelector('.catalog-page-head'), 'Refresh')?.click();
  const settled = await settle(() => stale() || main()?.querySelector('.kv-state-error'));
  checkNotBlank('catalog refresh wrong-typed');
  check('catalog refresh wrong-typed: the cards stay with the stale warning', settled && stale() && cards().length === shown,
    `${cards().length} cards of ${shown}: ${describe()}`);
  check('catalog refresh wrong-typed: the saved copy is unchanged', saved('kv_launcher_catalog_en') === copy);
}

async function news() {
  check('the news screen opens', await openSection(1, 'News'));
  const items = () => document.querySelectorAll('.news-list > article').length;
  const count = await settle(() => (items() > 0 && saved('kv_news_en') ? items() : 0));
  check('the news list shows and is saved', count, describe());
  let copy = saved('kv_news_en');

  if (!(await armed('news refresh wrong-typed'))) return;
  buttonNamed(document.querySelector('.news-page-head'), 'Refresh')?.click();
  const settled = await settle(() => stale() || main()?.querySelector('.kv-state'));
  checkNotBlank('news refresh wrong-typed');
  check('news refresh wrong-typed: the articles stay with the stale warning', settled && stale() && items() === count,
    `${items()} articles of ${count}: ${describe()}`);
  check('news refresh wrong-typed: the saved copy is unchanged', saved('kv_news_en') === copy);

  if (!(await armed('news unavailable'))) return;
  await reopen(1, 'News');
  const savedShown = await settle(() => mainText().includes(text.savedNews) && items() === count);
  check('news unavailable afterwards: the saved news shows', savedShown, describe());

  copy = saved('kv_news_en');
  if (!(await armed('news first load wrong-shaped'))) return;
  await reopen(1, 'News');
  const retry = await settle(() => invalidPanel(main()));
  checkNotBlank('news first load wrong-shaped');
  check('news first load wrong-shaped: the invalid-response error with Try again', retry && !mainText().includes(text.newsEmpty),
    describe());
  check('news first load wrong-shaped: the saved copy is unchanged', saved('kv_news_en') === copy);
  if (!(await armed('recovered')) || !retry) return;
  retry.click();
  check('news: Try again shows the articles once the platform answers well', await settle(() => items() === count), describe());
}

async function serverPage() {
  if (!(await armed('history and products wrong-typed'))) return;
  await openSection(0, 'Servers');
  const details = await settle(() => cardNamed(ctx.server)?.querySelector(`.kv-server-foot button[aria-label="Details: ${ctx.server}"]`));
  details?.click();
  const historyCard = () => document.querySelector('section[aria-labelledby="history-title"]');
  const store = () => document.querySelector('.server-store');
  const settled = await settle(() => document.querySelector('.hero-art h1') && invalidPanel(historyCard()) && invalidPanel(store()));
  checkNotBlank('history and products wrong-typed');
  check('history and products wrong-typed: the server page stays, Play included',
    document.querySelector('.hero-art h1')?.textContent === ctx.server && document.querySelector('.detail aside .kv-btn-lg'), describe());
  check('history wrong-typed: the history card shows the invalid-response error with Try again', invalidPanel(historyCard()),
    describe(historyCard()));
  check('products wrong-typed: the store shows the invalid-response error with Try again', invalidPanel(store()), describe(store()));
  check('history and products wrong-typed: no NaN on the page', !/NaN/.test(mainText()), settled ? '' : describe());
  check('products wrong-typed: no Add to cart', !buttonNamed(store(), 'Add to cart'));

  if (!(await armed('recovered'))) return;
  invalidPanel(historyCard())?.click();
  invalidPanel(store())?.click();
  const addButton = () => [...document.querySelectorAll('.product-card')]
    .find((card) => card.querySelector('strong')?.textContent.trim() === ctx.product)?.querySelector('.product-buy button');
  const recovered = await settle(() => document.querySelector('.history-plot') && addButton() && !addButton().disabled);
  check('history and products: Try again shows the chart and the store', recovered, describe());

  if (!(await armed('cart reset before forwarding'))) return;
  addButton()?.click();
  const error = await settle(() => store()?.querySelector('.kv-notice-danger'));
  checkNotBlank('cart reset before forwarding');
  check('cart reset before forwarding: the store says the platform cannot be reached',
    error?.textContent.includes(text.noConnection), describe(store()));
  check('cart reset before forwarding: the product is not marked as in the cart', !buttonNamed(store(), 'In cart'));
}

async function favourite() {
  if (!(await armed('favourite reset before forwarding'))) return;
  await openSection(0, 'Servers');
  const heart = await settle(() => cardNamed(ctx.favorite)?.querySelector('.kv-icon-btn[aria-pressed]'));
  const before = heart?.getAttribute('aria-pressed');
  heart?.click();
  const expected = text.favoriteError.replace('{name}', ctx.favorite).replace(' {error}', '');
  const error = await settle(() => [...document.querySelectorAll('main .kv-notice-danger')].find((n) => n.textContent.includes(expected)));
  checkNotBlank('favourite reset before forwarding');
  check('favourite reset before forwarding: the catalog says the favourite was not changed',
    error?.textContent.includes(text.noConnection), describe());
  const after = await settle(() => !cardNamed(ctx.favorite)?.querySelector('.kv-icon-btn[aria-busy="true"]') &&
    cardNamed(ctx.favorite)?.querySelector('.kv-icon-btn[aria-pressed]')?.getAttribute('aria-pressed'));
  check('favourite reset before forwarding: the heart keeps its state', after === before, `${before} -> ${after}`);

  // The same request again; this time the stand-in adds the favourite and only its reply is lost. The
  // catalog reads the list again and fills the heart, with no error left on show.
  if (!(await armed('favourite reply lost after the platform made it'))) return;
  const pressed = () => cardNamed(ctx.favorite)?.querySelector('.kv-icon-btn[aria-pressed]')?.getAttribute('aria-pressed');
  check('favourite reply lost: the heart starts empty', pressed() === 'false', pressed());
  cardNamed(ctx.favorite)?.querySelector('.kv-icon-btn[aria-pressed]')?.click();
  const filled = await settle(() => pressed() === 'true' && !cardNamed(ctx.favorite)?.querySelector('.kv-icon-btn[aria-busy="true"]'));
  checkNotBlank('favourite reply lost after the platform made it');
  check('favourite reply lost after the platform made it: the heart shows the favourite without a reload', filled, pressed());
  const left = [...document.querySelectorAll('main .kv-notice-danger')].find((n) => n.textContent.includes(expected));
  check('favourite reply lost after the platform made it: no error is left on show', !left, left?.textContent);
}

async function items() {
  if (!(await armed('items not a list'))) return;
  await openSection(3, 'My items');
  const retry = await settle(() => invalidPanel(main()));
  checkNotBlank('items not a list');
  check('items not a list: the invalid-response error with Try again, not an empty list',
    retry && !mainText().includes(text.itemsEmpty), describe());
  if (!(await armed('recovered')) || !retry) return;
  retry.click();
  check('items: Try again lists the items', await settle(() => document.querySelectorAll('main li.kv-card').length > 0), describe());
}

async function orders() {
  if (!(await armed('orders not a list'))) return;
  await openSection(4, 'Purchases');
  const retry = await settle(() => invalidPanel(history()));
  checkNotBlank('orders not a list');
  check('orders not a list: the history shows the invalid-response error with Try again, not "no orders"',
    retry && !mainText().includes(text.historyEmpty), describe(history()));
  if (!(await armed('recovered')) || !retry) return;
  retry.click();
  check('orders: Try again shows the history', await settle(() => history()?.querySelectorAll('tbody tr').length > 0),
    describe(history()));
}

async function profile() {
  document.querySelector('.side-profile-button')?.click();
  const form = await settle(() => document.querySelector('form.kv-profile-form'));
  check('the profile editor opens', form, describe());
  if (!form) return;
  const nameInput = () => document.querySelector('form.kv-profile-form input.kv-input');
  const notice = () => document.querySelector('.kv-profile [role=status] .kv-notice');
  const save = async (nickname) => {
    setField(nameInput(), nickname);
    await settle(() => !document.querySelector('form.kv-profile-form button[type=submit]')?.disabled);
    document.querySelector('form.kv-profile-form button[type=submit]')?.click();
    // the editor has ended the save once its fields are enabled again and a message is shown
    return settle(() => !document.querySelector('.kv-profile-fields')?.disabled && notice());
  };
  const sideName = () => document.querySelector('.side-profile-name')?.textContent ?? '';
  const heroName = () => document.querySelector('.kv-profile-identity-copy h2')?.textContent ?? '';
  const status = () => document.querySelector('.kv-profile-actions > p')?.textContent ?? '';

  // Saves the platform did not make, or that the launcher could not read back: the edit stays with the
  // error, and the sidebar keeps what it showed.
  const failures = [
    ['profile reset before forwarding', ctx.nicknames[0]],
    ['profile reply lost and the account unreadable', ctx.nicknames[1]],
  ];
  for (const [name, nickname] of failures) {
    if (!(await armed(name))) return;
    const before = sideName();
    const shown = await save(nickname);
    checkNotBlank(name);
    check(`${name}: the editor shows its save error, "${text.noConnection}"`,
      shown?.classList.contains('kv-notice-danger') && shown.textContent === text.noConnection, shown?.textContent ?? describe());
    check(`${name}: the typed nickname stays in the form, unsaved`,
      nameInput()?.value === nickname && status() === ctx.editor.unsaved, `${nameInput()?.value}, ${status()}`);
    check(`${name}: the sidebar keeps its nickname`, sideName() === before, `${before} -> ${sideName()}`);
  }

  // Saves the platform made whose reply was lost: the account is read again and the save shows everywhere.
  for (const [name, nickname] of ctx.lostProfileSaves) {
    if (!(await armed(name))) return;
    const shown = await save(nickname);
    checkNotBlank(name);
    check(`${name}: the editor says the profile was saved`,
      shown?.classList.contains('kv-notice-success') && shown.textContent === ctx.editor.saved, shown?.textContent ?? describe());
    const everywhere = await settle(() => sideName() === nickname && heroName() === nickname);
    check(`${name}: the editor, the sidebar and the hero show the saved nickname`,
      everywhere && nameInput()?.value === nickname && status() === ctx.editor.ready,
      `editor ${nameInput()?.value} (${status()}), sidebar ${sideName()}, hero ${heroName()}`);
  }
  // Saves the platform answered whose account read after them fails: the reply is the account, everywhere.
  for (const [name, nickname] of ctx.failedReadBacks) {
    if (!(await armed(name))) return;
    const shown = await save(nickname);
    checkNotBlank(name);
    check(`${name}: the editor says the profile was saved`,
      shown?.classList.contains('kv-notice-success') && shown.textContent === ctx.editor.saved, shown?.textContent ?? describe());
    const everywhere = await settle(() => sideName() === nickname && heroName() === nickname);
    check(`${name}: the editor, the sidebar and the hero show the saved nickname`,
      everywhere && nameInput()?.value === nickname && status() === ctx.editor.ready,
      `editor ${nameInput()?.value} (${status()}), sidebar ${sideName()}, hero ${heroName()}`);
  }
  // Leaving the profile and coming back shows the last save, as the platform holds it, though the account
  // could not be read after it.
  const last = ctx.failedReadBacks.at(-1)[1];
  await openSection(0, 'Servers');
  document.querySelector('.side-profile-button')?.click();
  const reopened = await settle(() => nameInput()?.value === last && heroName() === last && sideName() === last);
  check('profile saves whose reply was lost or whose account read failed: the profile opened again shows the last one',
    reopened, `${nameInput()?.value}, hero ${heroName()}, sidebar ${sideName()}`);

  if (!(await armed('account re-read wrong-shaped after a save'))) return;
  setField(nameInput(), ctx.nicknames[2]);
  await settle(() => !document.querySelector('form.kv-profile-form button[type=submit]')?.disabled);
  document.querySelector('form.kv-profile-form button[type=submit]')?.click();
  // the save re-reads the account, whose record no longer reads as one: the account's error state
  const gate = await settle(accountGate);
  checkNotBlank('account re-read wrong-shaped after a save');
  check('account re-read wrong-shaped after a save: the account\'s error state says why and offers a way on', gate,
    describe(document.body));
  if (!(await armed('recovered')) || !gate) return;
  gate.click();
  const back = await settle(() => sideName() === ctx.nicknames[2]);
  check('account: once the platform answers well the sidebar shows the saved nickname', back, sideName() || describe(document.body));
}

// A checkout whose reply is lost after the platform made the order, then payment tracking through an
// oversized and a refused poll reply while the order is paid.
async function checkout() {
  check('the purchases screen shows the payment form', await settle(() => document.querySelector('main .kv-check input[type=checkbox]')),
    describe(cartCard()));
  // The line the platform will not sell goes, but its reply is lost after the stand-in removed it: the cart
  // is read again and shows the line gone, with no Remove button and no error for it.
  const removeBlocked = () => cartCard()?.querySelector(`button[aria-label="Remove “${ctx.blockedTitle}” from the cart"]`);
  if (!(await armed('cart removal reply lost after the line was removed'))) return;
  check('cart removal reply lost: the line is in the cart first', removeBlocked(), describe(cartCard()));
  removeBlocked()?.click();
  const gone = await settle(() => !removeBlocked() && !cartCard()?.querySelector('.kv-notice-warning'));
  checkNotBlank('cart removal reply lost after the line was removed');
  check('cart removal reply lost after the line was removed: the cart shows the line gone without a reload',
    gone && !cartCard()?.innerText.includes(ctx.blockedTitle), describe(cartCard()));
  const removeError = text.removeFailed.split('{title}')[0];
  check('cart removal reply lost after the line was removed: no removal error is left on show',
    ![...(cartCard()?.querySelectorAll('.kv-notice-danger') ?? [])].some((n) => n.textContent.includes(removeError)),
    describe(cartCard()));

  const rows = () => [...(history()?.querySelectorAll('tbody tr') ?? [])];
  const rowText = (row) => row.innerText.replace(/\s+/g, ' ');
  const ordersBefore = new Set(((await settle(() => rows().length)) ? rows() : []).map(rowText));
  if (!(await armed('checkout reply lost after the order was made'))) return;
  const started = await pay();
  check('the checkout can be started', started);
  if (!started) return;
  const payError = await settle(() => cartCard()?.querySelector('.kv-notice-danger'));
  checkNotBlank('checkout reply lost');
  check('checkout reply lost: the purchases screen says the payment did not start', payError, describe(cartCard()));
  const pending = await settle(() => rows().find((row) => !ordersBefore.has(rowText(row)) && buttonNamed(row, text.openPayment)));
  check('checkout reply lost: the pending order the platform made shows in the history with its payment link', pending,
    describe(history()));
  check('checkout reply lost: no payment is being waited for', !document.querySelector('.banners .kv-notice-info'));

  // Payment tracking: an oversized poll reply, then a 429 with Retry-After; the order is paid meanwhile.
  const added = await invoke('api_request', { method: 'PUT', path: '/v1/cart/items', body: { productId: ctx.chatTag, quantity: 1 } });
  check('a product goes into the cart again', added.status === 200, JSON.stringify(added).slice(0, 200));
  await reopen(4, 'Purchases');
  if (!(await armed('payment polls oversized, then refused for a while'))) return;
  check('the second checkout can be started', await pay());
  const waiting = await settle(() => document.querySelector('.banners .kv-notice-info'));
  check('payment tracking: the banner waits for the payment', waiting, describe(document.querySelector('.banners')));
  if (!(await armed('order paid after the refused poll'))) return;
  const paid = await until(() => document.querySelector('.banners .kv-notice-success'));
  check('payment tracking: the banner tells "Paid" after the oversized and refused polls', paid?.textContent.includes(text.paid),
    describe(document.querySelector('.banners')));
}

async function screens() {
  const { apiUrl } = await invoke('app_info');
  check('the build talks to the platform through the proxy', apiUrl === ctx.origin, `${apiUrl}, the proxy is on ${ctx.origin}`);
  if (!(await signIn())) return;
  await catalogRefresh();
  await news();
  await serverPage();
  await favourite();
  await items();
  await orders();
  await checkout();
  await profile();
  checkNotBlank('at the end');
}

// A payment through the purchases screen; answers whether the pay button could be pressed.
async function pay() {
  for (const box of document.querySelectorAll('main .kv-check input[type=checkbox]')) if (!box.checked) box.click();
  const payButton = () => [...document.querySelectorAll('main button')].find((b) => b.textContent.includes('Proceed to payment'));
  const button = await until(() => (payButton() && !payButton().disabled ? payButton() : null));
  button?.click();
  return Boolean(button);
}

async function account() {
  // The account record at start is wrong-shaped: its error state, with a way on.
  const gate = await settle(accountGate);
  checkNotBlank('account record wrong-shaped at start');
  check('account record wrong-shaped at start: the account\'s error state says why and offers a way on', gate,
    describe(document.body));
  if (!(await armed('recovered')) || !gate) return;
  gate.click();
  const layout = await settle(() => document.querySelector('.side-profile-name'));
  check('account: Try again signs in once the platform answers well', layout, describe(document.body));
  if (!layout) return;

  // The platform information was wrong-shaped at start: it is asked again, and what it says shows (the
  // stand-in's payments are in test mode).
  check('the purchases screen opens', await openSection(4, 'Purchases'));
  const read = await until(() => mainText().includes(text.testMode));
  check('platform information wrong-shaped at start: the purchases screen shows it once it is read again', read, describe());
}

const steps = { screens, account };

return runStep(steps);
