// The server page through the real window, one launcher start per `ctx.step`:
//   "server-guest"  browsing without an account: a card's title opens the server page, and adding a
//                   product to the cart starts the sign-in instead (cancelled again here)
//   "server"        signed in: Details opens the server page (its first full render is timed), the
//                   history chart answers the slider keys and reads the slot out, the 7-day range, a
//                   product goes into the cart and "Go to cart" leads to the purchases section, a
//                   recently played chip opens a server page, Back returns to the catalog
const probe = window.webkit.messageHandlers.velkaProbe;
const channel = window.webkit.messageHandlers.velka;
const ctx = JSON.parse(context);

//INCLUDE render.js
//INCLUDE road-kit.js

const cardNamed = (name) =>
  [...document.querySelectorAll('article.kv-server')].find((card) => card.querySelector('.kv-server-title')?.textContent.trim() === name);
const heroTitle = () => document.querySelector('.hero-art h1')?.textContent.trim() ?? '';
const slider = () => document.querySelector('.history-plot[role="slider"]');
const readout = () => document.querySelector('.history-readout')?.textContent ?? '';
const productCard = (title) =>
  [...document.querySelectorAll('.product-card')].find((card) => card.querySelector('strong')?.textContent.trim() === title);
const addButton = (title) => productCard(title)?.querySelector('.product-buy button');
const sideButtons = () => [...document.querySelectorAll('.side nav button')];

// Everything the page shows for a live server: name, launch panel, a chart that reads a slot out, and
// products that can go into the cart.
const fullyRendered = (name) =>
  heroTitle() === name &&
  document.querySelector('.detail aside .kv-btn-lg') &&
  slider()?.getAttribute('aria-valuetext') &&
  addButton(ctx.product) &&
  !addButton(ctx.product).disabled;

async function guest() {
  const browse = await until(() => document.querySelector('.welcome .kv-btn-ghost'));
  check('the welcome gate offers browsing without an account', browse, document.body.innerText.slice(0, 200));
  browse?.click();
  const title = (await until(() => cardNamed(ctx.server)))?.querySelector('.kv-server-title');
  check(`the catalog shows ${ctx.server}`, title);
  title?.click();
  const page = await until(() => fullyRendered(ctx.server));
  check('the card title opens the server page', page, `title "${heroTitle()}", ${document.querySelector('main')?.innerText.slice(0, 300)}`);

  addButton(ctx.product)?.click();
  const waiting = await until(() => document.querySelector('.main .banner-row'));
  check('adding to the cart without an account starts the sign-in', waiting, document.querySelector('main')?.innerText.slice(0, 300));
  check('the product is not marked as in the cart', !document.querySelector('.server-store .kv-btn-secondary'));
  waiting?.querySelector('button')?.click();
  const cancelled = await until(() => !document.querySelector('.main .banner-row'));
  check('the sign-in can be cancelled from the server page', cancelled);
  check('still browsing without an account', (await invoke('auth_status')) === false && !document.querySelector('.side-profile-name'));
}

async function chartKeys() {
  const plot = slider();
  const max = Number(plot.getAttribute('aria-valuemax'));
  const value = () => Number(plot.getAttribute('aria-valuenow'));
  const slot = /^\d\d\/\d\d, \d\d:\d\d–\d\d:\d\d: /;
  plot.focus();
  check('the history chart takes the focus', document.activeElement === plot);
  const start = value();
  const press = (key) => !plot.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  const moves = [
    ['ArrowLeft', start - 1],
    ['PageDown', Math.max(start - 5, 0)],
    ['ArrowRight', Math.max(start - 4, 1)],
    ['Home', 0],
    ['PageUp', 4],
    ['End', max],
    ['ArrowRight', max],
  ];
  for (const [key, expected] of moves) {
    const handled = press(key);
    await frames();
    const text = readout();
    check(`${key} moves the chart's slot to ${expected} and reads it out`,
      handled && value() === expected && slot.test(text) && plot.getAttribute('aria-valuetext') === text,
      `handled ${handled}, slot ${value()}, readout "${text}", value text "${plot.getAttribute('aria-valuetext')}"`);
  }
  check('other keys pass through the chart', !press('a'));
  plot.blur();
  await frames();
  check('leaving the chart goes back to the latest measured slot', value() === start, `slot ${value()}, was ${start}`);
}

async function signedIn() {
  const layout = await until(() => document.querySelector('.side-profile-name'));
  check('the account is signed in', layout);
  // the launcher opens the section it was left on
  sideButtons()[0]?.click();
  const details = await until(() =>
    cardNamed(ctx.server)?.querySelector(`.kv-server-foot button[aria-label="Details: ${ctx.server}"]`));
  check(`the card of ${ctx.server} offers Details`, details, cardNamed(ctx.server)?.querySelector('.kv-server-foot')?.outerHTML);
  if (!details) return;

  const clicked = performance.now();
  details.click();
  const page = await until(() => fullyRendered(ctx.server));
  await frames();
  const renderMs = Math.round(performance.now() - clicked);
  check('Details opens the server page with its launch panel, history chart and store', page,
    `title "${heroTitle()}", ${document.querySelector('main')?.innerText.slice(0, 300)}`);
  results.push({ name: 'server page: Details click to first full render', ok: page !== null, detail: '', figureMs: renderMs });
  if (!page) return;
  await shot();

  await chartKeys();
  slider().scrollIntoView({ block: 'center' });
  slider().focus();
  slider().dispatchEvent(new KeyboardEvent('keydown', { key: 'PageDown', bubbles: true, cancelable: true }));
  await shot();

  const week = document.querySelectorAll('.history-head .kv-segmented button')[1];
  week?.click();
  const weekly = await until(() => slider()?.getAttribute('aria-valuemax') === String(ctx.weekSlots - 1));
  check(`the 7-day range shows ${ctx.weekSlots} slots`, weekly && week.getAttribute('aria-pressed') === 'true',
    slider()?.getAttribute('aria-valuemax'));

  addButton(ctx.product)?.click();
  const inCart = await until(() => addButton(ctx.product)?.classList.contains('kv-btn-secondary'));
  check('Add to cart marks the product as in the cart', inCart, addButton(ctx.product)?.outerHTML);
  await frames();
  check('the product can be put into the cart again', inCart && !addButton(ctx.product).disabled, addButton(ctx.product)?.outerHTML);
  const cart = await invoke('api_request', { method: 'GET', path: '/v1/cart', body: null, headers: null });
  const line = cart.json?.items?.find((item) => item.productId === ctx.productId);
  check('the product is in the account\'s cart with quantity 1', cart.status === 200 && line?.quantity === 1, JSON.stringify(cart).slice(0, 300));
  const toCart = await until(() => document.querySelector('.server-store > .kv-stack > div > .kv-btn-secondary'));
  check('the store offers the way to the cart', toCart);
  toCart?.scrollIntoView({ block: 'center' });
  await shot();
  toCart?.click();
  const purchases = await until(() => sideButtons()[4]?.getAttribute('aria-current') === 'page');
  check('"Go to cart" leads to the purchases section', purchases, sideButtons().map((b) => b.getAttribute('aria-current')).join());

  sideButtons()[0]?.click();
  const chip = await until(() => document.querySelector('.recent .kv-chip'));
  check('the catalog shows recently played servers', chip);
  const chipName = chip?.textContent.trim();
  chip?.click();
  const fromChip = await until(() => heroTitle() === chipName && slider());
  check('a recently played chip opens that server\'s page', fromChip, `chip "${chipName}", title "${heroTitle()}"`);
  document.querySelector('.server-back')?.click();
  const back = await until(() => !document.querySelector('.hero-art') && cardNamed(ctx.server));
  check('Back returns to the catalog', back);
}

const rendered = await waitForFirstRender(probe);
check('the embedded page renders into #root', rendered, firstRenderStall);
try {
  if (ctx.step === 'server-guest') await guest();
  else await signedIn();
} catch (error) {
  check(`step ${ctx.step} ran to its end`, false, error?.stack ?? JSON.stringify(error));
}
return { results, then: 'close' };
