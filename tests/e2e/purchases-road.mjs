// The purchases step of the main road: the launcher (tests/e2e/scenarios/purchases.js) pays three times;
// this side plays the person in the browser. Every checkout page the launcher hands to the opener is
// opened here and settled through its form, in turn paid, failed and expired; afterwards the checks
// compare what the opener received and when the window's banner told each outcome.
import path from 'node:path';
import { delay, readResults } from './window-harness.mjs';

const CHAT_TAG = '7eed6109-55f1-40bc-966a-c35d8fd82058';
const OUTCOMES = ['paid', 'failed', 'expired'];
// The tracker asks for a pending order every 3 s in its first five minutes; the window gets this much
// more for the request through the native side and the render.
const POLL_INTERVAL_MS = 3_000;
const RENDER_ALLOWANCE_MS = 2_000;

// Opens the page as a browser would and clicks the button of the outcome: a form post, then the page
// the provider sends the browser back to.
export async function settleAsAPerson(uri, outcome) {
  const page = await fetch(uri);
  const html = await page.text();
  const action = /<form method=post action="([^"]+)">/.exec(html)?.[1];
  const button = new RegExp(`<button id=${outcome} name=outcome value=${outcome}>`).test(html);
  if (page.status !== 200 || !action || !button) {
    return { ok: false, detail: `page ${page.status}: ${html.slice(0, 300)}` };
  }
  const posted = await fetch(new URL(action, uri), {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ outcome }).toString(),
  });
  const at = Date.now();
  const after = await posted.text();
  const ok = posted.ok && after.includes(`id=status>${outcome}<`);
  return { ok, at, detail: ok ? '' : `${posted.status}: ${after.slice(0, 300)}` };
}

export async function purchasesRoad({ start, report, opened, origin, home, startOptions }) {
  const checkoutPrefix = `${origin}/checkout/`;
  const settled = [];
  let watching = true;
  const watcher = (async () => {
    while (watching) {
      const uris = opened().filter((uri) => uri.startsWith(checkoutPrefix));
      if (uris.length > settled.length && settled.length < OUTCOMES.length) {
        const uri = uris[settled.length];
        const outcome = OUTCOMES[settled.length];
        settled.push({ uri, outcome, ...(await settleAsAPerson(uri, outcome)) });
        continue;
      }
      await delay(100);
    }
  })();
  try {
    await start('purchases', {
      ...startOptions,
      script: 'purchases.js',
      extra: {
        addProductId: CHAT_TAG,
        blockedTitle: 'Knight rank for 30 days',
        boughtTitles: ['VIP for 30 days', 'Chat tag'],
        deliveryError: "Delivery hasn't worked yet; it will be retried automatically.",
      },
    });
  } finally {
    watching = false;
    await watcher;
  }

  const checkoutUris = opened().filter((uri) => uri.startsWith(checkoutPrefix));
  const pattern = new RegExp(`^${checkoutPrefix.replace(/[.]/g, '\\.')}[0-9a-f-]{36}\\?returnTo=launcher$`);
  report('purchases', 'open_checkout handed each order\'s checkout page on the stand-in to the opener',
    checkoutUris.length === OUTCOMES.length && checkoutUris.every((uri) => pattern.test(uri)), checkoutUris.join(' '));

  const banners = readResults(path.join(home.root, 'purchases.jsonl'))
    .flatMap((line) => line.results ?? [])
    .filter((result) => result.bannerAt !== undefined);
  for (const outcome of OUTCOMES) {
    const payment = settled.find((entry) => entry.outcome === outcome);
    report('purchases', `the checkout page settled a payment as ${outcome}`, payment?.ok, payment?.detail ?? 'never opened');
    const banner = banners.find((result) => result.outcome === outcome && result.ok);
    if (!payment?.ok || !banner) continue;
    const waited = banner.bannerAt - payment.at;
    console.log(`# ${outcome}: the banner told it ${waited} ms after the payment page answered`);
    report('purchases', `the banner told “${outcome}” within the poll interval`,
      waited <= POLL_INTERVAL_MS + RENDER_ALLOWANCE_MS, `${waited} ms after the payment page answered`);
  }
}
