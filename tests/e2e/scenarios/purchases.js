// Purchases through the real window, signed in from an earlier start: a product goes into the cart
// through the platform API (as the server page puts it there), the purchases screen removes a line that
// cannot be bought and pays three times; the runner settles each payment on the stand-in's checkout page
// the way a person would (paid, failed, expired). Each time the banner above the screens must tell the
// outcome; the paid order must show in the history and its items on the items screen.
// ctx: locale, addProductId, blockedTitle (a cart line with a problem), boughtTitles, deliveryError
// (the text of a seeded item whose delivery keeps failing).
const probe = window.webkit.messageHandlers.velkaProbe;
const channel = window.webkit.messageHandlers.velka;
const ctx = JSON.parse(context);

//INCLUDE render.js
//INCLUDE road-kit.js

const tabs = () => [...document.querySelectorAll('nav.kv-tabs .kv-tab')];
const heading = () => document.querySelector('main h1')?.textContent ?? '';
const bannerNotice = (tone) => document.querySelector(`.banners .kv-notice-${tone}`);
const cartCard = () => [...document.querySelectorAll('main section.kv-card')].find((s) => s.querySelector('h2')?.textContent === 'Cart');
const cartLines = () => [...(cartCard()?.querySelectorAll('li') ?? [])];
const payButton = () => [...document.querySelectorAll('main button')].find((b) => b.textContent.includes('Proceed to payment'));
const historyRows = () => [...document.querySelectorAll('main table tbody tr')].map((row) =>
  [...row.querySelectorAll('td')].map((cell) => cell.textContent.trim()));

async function open(index, title) {
  tabs()[index]?.click();
  return until(() => heading() === title);
}

// Through the platform API, as the server page's add-to-cart sends it.
async function putInCart(productId) {
  const reply = await invoke('api_request', {
    method: 'PUT',
    path: '/v1/cart/items',
    body: { productId, quantity: 1 },
    headers: { 'X-Locale': ctx.locale },
  });
  return reply.status === 200;
}

// A fresh purchases screen reads the cart again.
async function openPurchases() {
  await open(0, 'Servers');
  const shown = await open(4, 'Purchases');
  return shown && until(() => cartLines().length > 0 || cartCard()?.innerText.includes('Your cart is empty'));
}

async function consentAndPay(method) {
  if (method) {
    const radio = [...document.querySelectorAll('.pay-method input[type=radio]')].find((r) => r.value === method);
    radio?.click();
  }
  for (const box of document.querySelectorAll('main .kv-check input[type=checkbox]')) if (!box.checked) box.click();
  const button = await until(() => (payButton() && !payButton().disabled ? payButton() : null));
  button?.click();
  return Boolean(button);
}

// Waits for the banner to tell the outcome of the payment the runner settles.
async function outcome(tone, title, text, name) {
  const waiting = await until(() => bannerNotice('info')?.textContent.includes('Waiting for payment'));
  check(`${name}: the banner waits for the payment`, waiting, document.querySelector('.banners')?.innerText);
  const notice = await until(() => bannerNotice(tone));
  const seenAt = Date.now();
  const shown = notice?.textContent ?? document.querySelector('.banners')?.innerText ?? 'no banner';
  check(`${name}: the banner turns to “${title}”`, notice && shown.startsWith(title) && shown.includes(text), shown,
    { bannerAt: seenAt, outcome: name });
  return notice;
}

async function closeBanner() {
  const close = [...document.querySelectorAll('.banners button')].find((b) => b.textContent === 'Close');
  close?.click();
  return until(() => !document.querySelector('.banners .kv-notice'));
}

async function purchases() {
  const layout = await until(() => document.querySelector('.side-profile-name'));
  check('signed in from the stored session', layout, document.body.innerText.slice(0, 300));
  if (!layout) return;

  check('a product goes into the cart through the platform API', await putInCart(ctx.addProductId));
  check('the purchases screen shows the cart', await openPurchases(), document.querySelector('main')?.innerText);
  const names = cartLines().map((li) => li.textContent);
  check('the cart lists its lines, the added one too',
    ctx.boughtTitles.every((title) => names.some((n) => n.startsWith(title))) && names.some((n) => n.startsWith(ctx.blockedTitle)),
    names.join(' | '));
  const problem = await until(() => cartCard()?.querySelector('.kv-notice-warning'));
  check('the line that cannot be bought shows its problem', problem, cartCard()?.innerText);
  for (const box of document.querySelectorAll('main .kv-check input[type=checkbox]')) if (!box.checked) box.click();
  check('a cart with a problem cannot be paid', payButton()?.disabled === true);

  cartCard()?.querySelector(`button[aria-label="Remove “${ctx.blockedTitle}” from the cart"]`)?.click();
  const removed = await until(() => !cartLines().some((li) => li.textContent.startsWith(ctx.blockedTitle)) &&
    !cartCard()?.querySelector('.kv-notice-warning'));
  check('removing that line clears the problem', removed, cartCard()?.innerText);

  // Paid.
  check('paying opens the payment page', await consentAndPay('card'));
  const paid = await outcome('success', 'Paid', 'Payment received.', 'paid');
  if (paid) {
    const row = await until(() => {
      const first = historyRows()[0];
      return first && first[1] === ctx.boughtTitles.join(', ') && first[3].startsWith('Paid') ? first : null;
    });
    check('the paid order heads the history', row, JSON.stringify(historyRows().slice(0, 2)));
    const emptied = await until(() => cartLines().length === 0 && cartCard()?.innerText.includes('Your cart is empty'));
    check('the cart is empty after paying', emptied, cartCard()?.innerText);
  }

  // The bought items and a seeded item whose delivery keeps failing.
  check('the items screen opens', await open(3, 'My items'));
  const items = await until(() => {
    const cards = [...document.querySelectorAll('main li.kv-card')].map((li) => li.textContent);
    return ctx.boughtTitles.every((title) => cards.some((c) => c.startsWith(title))) && cards.some((c) => c.includes(ctx.deliveryError))
      ? cards : null;
  });
  check('the items screen lists the bought items and a delivery error\'s text', items,
    document.querySelector('main')?.innerText);
  check('the paid banner stays above the other screens', bannerNotice('success'));
  check('Close removes the banner', await closeBanner());

  // Failed.
  check('another product goes into the cart', await putInCart(ctx.addProductId));
  check('the purchases screen shows it', await openPurchases());
  check('paying again opens the payment page', await consentAndPay('card'));
  await outcome('warning', 'Failed', "The payment wasn't completed.", 'failed');
  check('Close removes the failed banner', await closeBanner());

  // Expired, paid by crypto.
  check('a third product goes into the cart', await putInCart(ctx.addProductId));
  check('the purchases screen shows it once more', await openPurchases());
  check('paying by crypto opens the payment page', await consentAndPay('crypto'));
  await outcome('warning', 'Expired', "The crypto payment wasn't completed.", 'expired');
  const history = await until(() => {
    const rows = historyRows();
    return rows[0]?.[3].startsWith('Expired') && rows[1]?.[3].startsWith('Failed') ? rows : null;
  });
  check('the failed and expired orders show in the history', history, JSON.stringify(historyRows().slice(0, 3)));
  await open(0, 'Servers');
  check('the banner shows above the catalog too', bannerNotice('warning'));
}

const rendered = await waitForFirstRender(probe);
check('the embedded page renders into #root', rendered, firstRenderStall);
try {
  await purchases();
} catch (error) {
  check('the purchases step ran to its end', false, error?.stack ?? JSON.stringify(error));
}
return { results, then: 'close' };
