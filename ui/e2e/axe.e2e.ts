import path from 'node:path';
import { pathToFileURL } from 'node:url';
import axe from 'axe-core';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { Locale } from '../shared/contract/enums';
import { launcherTexts, type LauncherTextKey } from '../launcher/texts';
import { profileEditorTexts } from '../shared/profile/profileEditorTexts';
import { ok } from './support/fakeNative';
import { deferred, useLauncherHarness } from './support/harness';
import { repoRoot } from './support/paths';

const harness = useLauncherHarness();

const SERVER = 'Velka Rust | Main';
const PRODUCT: Record<Locale, string> = { uk: 'Стартовий набір', en: 'Starter kit', es: 'Kit de inicio' };
const BLOCKED: Record<Locale, string> = {
  uk: 'Ранг Лицаря на 30 днів',
  en: 'Knight rank for 30 days',
  es: 'Rango de Caballero durante 30 días',
};


// Rules whose findings fail the test whatever their impact: two unlabelled side columns (the sidebar's
// and the server page's) leave a screen reader two landmarks it cannot tell apart; a screen without its
// main landmark or with content outside every landmark cannot be reached by landmark; a skipped heading
// level makes the outline read as if a section were missing; a screen without an h1 gives a screen reader
// no title to jump to (and the focus after a screen change none to land on).
const ALWAYS_FAULTS = ['landmark-unique', 'landmark-one-main', 'region', 'heading-order', 'page-has-heading-one'];

// The page's own size, and the window's minimum, where the narrow layouts take over.
const SIZES = [
  { width: 1280, height: 860 },
  { width: 900, height: 600 },
];

// axe over the page as it stands, at each of SIZES; each serious or critical finding (and those of
// ALWAYS_FAULTS) as one line named by the state and the size.
async function scan(page: Page, state: string, findings: string[]) {
  for (const size of SIZES) {
    await page.setViewportSize(size);
    await scanOnce(page, `${state} at ${size.width} x ${size.height}`, findings);
  }
  await page.setViewportSize(SIZES[0]);
}

async function scanOnce(page: Page, state: string, findings: string[]) {
  // Colours are measured as they end: a box still fading in would read as too faint.
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
        .map((animation) => animation.finished.catch(() => undefined)),
    ),
  );
  await page.evaluate(axe.source);
  const violations = await page.evaluate(async () => {
    const { axe: inPage } = window as unknown as { axe: typeof axe };
    const result = await inPage.run(document, { resultTypes: ['violations'] });
    return result.violations.map((violation) => ({
      rule: violation.id,
      impact: violation.impact ?? '',
      targets: violation.nodes.map((node) => node.target.join(' ')),
      detail: violation.nodes[0]?.any[0]?.message ?? violation.help,
    }));
  });
  findings.push(
    ...violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical' || ALWAYS_FAULTS.includes(v.rule))
      .map((v) => `${state}: ${v.rule} (${v.impact}) at ${v.targets.join(', ')}: ${v.detail}`),
  );
}

// The stand-in's checkout page settled through its form, as the window tests' person in the browser does.
async function settle(url: string, outcome: string) {
  const road = pathToFileURL(path.join(repoRoot, 'tests/e2e/purchases-road.mjs')).href;
  const { settleAsAPerson } = (await import(road)) as {
    settleAsAPerson: (uri: string, outcome: string) => Promise<{ ok: boolean; detail: string }>;
  };
  return settleAsAPerson(url, outcome);
}

// The screens and states of the window's layout sweep (tests/e2e/scenarios/layout-sweep.js), the catalog
// with no results, and the screens that ask a guest to sign in.
describe.each(['uk', 'en', 'es'] as const)('axe-core in %s', (locale) => {
  it('finds no serious or critical violation on any screen or state', async () => {
    const t = (key: LauncherTextKey) => launcherTexts[locale][key] as string;
    const signIn = deferred<void>();
    let checkout = '';
    const { page } = await harness.open({
      storage: { kv_launcher_locale: locale },
      prepare: (native) => {
        native.on('sign_in', async (args) => {
          await signIn.promise;
          return native.standard('sign_in', args);
        });
        native.on('open_checkout', (args) => {
          checkout = String(args.url);
          return ok();
        });
      },
    });
    const findings: string[] = [];
    const main = page.locator('main');
    const heading = (key: LauncherTextKey) => page.getByRole('heading', { name: t(key), exact: true }).first().waitFor();
    const card = page.locator('article.kv-server', { has: page.getByText(SERVER, { exact: true }) }).first();
    const product = page.locator('.product-card', { has: page.getByText(PRODUCT[locale], { exact: true }) });
    const serverPage = async () => {
      await card.locator('.kv-server-title').click();
      await page.locator('.history-plot[role="slider"][aria-valuetext]').waitFor();
      await product.getByRole('button').waitFor();
    };

    await heading('welcome.title');
    await scan(page, 'welcome', findings);
    await page.getByRole('button', { name: t('welcome.guest') }).click();
    await card.waitFor();
    await scan(page, 'catalog as a guest', findings);
    const search = page.getByRole('searchbox');
    await search.fill('no such server anywhere');
    await heading('catalog.empty.title');
    await scan(page, 'catalog with no results', findings);
    await search.fill('');
    await card.waitFor();
    // through the sidebar: the search field keeps the section shortcuts to itself
    for (const section of ['nav.favorites', 'nav.purchases'] as const) {
      await page.locator('aside nav button', { hasText: t(section) }).click();
      await heading('needSignIn.title');
      await scan(page, `${t(section)} as a guest`, findings);
    }
    await page.locator('aside nav button', { hasText: t('nav.catalog') }).click();
    await card.waitFor();
    await serverPage();
    await scan(page, 'server page as a guest', findings);
    await product.getByRole('button').click();
    await page.getByText(t('signIn.waiting')).waitFor();
    await scan(page, 'sign-in waiting', findings);
    signIn.resolve();
    await page.locator('.side-profile-name').waitFor();

    await page.keyboard.press('Control+1');
    await card.waitFor();
    await scan(page, 'catalog', findings);
    await page.keyboard.press('Control+3');
    await heading('nav.favorites');
    await scan(page, 'favourites', findings);
    await page.keyboard.press('Control+1');
    await serverPage();
    await scan(page, 'server page', findings);
    await page.locator('.history-plot[role="slider"]').focus();
    await page.keyboard.press('Home');
    await scan(page, 'server history at its first slot', findings);
    await product.getByRole('button').click();
    const toCart = main.getByRole('button', { name: t('products.checkout'), exact: true });
    await toCart.waitFor();
    await scan(page, 'server store', findings);

    await toCart.click();
    await heading('nav.purchases');
    const blocked = main.getByRole('button', { name: t('purchases.removeAria').replace('{title}', BLOCKED[locale]) });
    await blocked.click();
    await blocked.waitFor({ state: 'detached' });
    for (const box of await main.locator('.kv-check input[type=checkbox]').all()) await box.check();
    await scan(page, 'cart', findings);
    await main.getByRole('button', { name: t('purchases.pay') }).click();
    await page.getByText(t('payment.waiting.title')).waitFor();
    await scan(page, 'payment waiting', findings);
    expect(await settle(checkout, 'paid')).toMatchObject({ ok: true });
    await page.getByText(t('payment.paid')).waitFor();
    await main.locator('table tbody tr').first().waitFor();
    await scan(page, 'payment paid and the order history', findings);

    await page.keyboard.press('Control+4');
    await main.locator('li.kv-card').first().waitFor();
    await scan(page, 'items', findings);
    await page.keyboard.press('Control+2');
    await page.locator('.news-list > *').first().waitFor();
    await scan(page, 'news', findings);
    await page.keyboard.press('Control+6');
    await page.locator('.kv-profile-colors input:checked').focus();
    await page.keyboard.press('ArrowRight');
    await scan(page, 'profile with a colour chosen', findings);
    await page.locator('form.kv-profile-form button[type=submit]').click();
    await page.getByText(profileEditorTexts[locale].saved).waitFor();
    await page.keyboard.press('Control+7');
    await heading('nav.settings');
    const diagnostics = main.locator('.settings-card', { has: page.getByRole('heading', { name: t('settings.diagnostics') }) });
    await diagnostics.locator('dd').nth(3).waitFor();
    await scan(page, 'settings', findings);

    expect(findings).toEqual([]);
  }, 120_000);
});
