import { describe, expect, it } from 'vitest';
import { useLauncherHarness } from './support/harness';

const harness = useLauncherHarness();

describe('news', () => {
  it('marks what appeared since the last look, tells the platform once and clears the badge', async () => {
    const { page, standIn } = await harness.open({ signedIn: true });
    const unread = (await (
      await fetch(`${standIn.origin}/v1/me/news/unread`, {
        headers: { authorization: `Bearer ${standIn.tokenForIvanka()}` },
      })
    ).json()) as { count: number };
    expect(unread.count).toBeGreaterThan(0);
    const newsButton = page.getByRole('navigation').getByRole('button', { name: /^News/ });
    // named by its own text, which starts with the label it shows
    await expect.poll(() => newsButton.locator('.kv-badge').textContent().catch(() => null)).toBe(`${unread.count} new`);
    expect(await newsButton.getAttribute('aria-label')).toBeNull();
    expect(await page.getByRole('button', { name: `News ${unread.count} new`, exact: true }).count()).toBe(1);

    await newsButton.click();
    await page.locator('.news-item').first().waitFor();
    expect(await page.locator('.news-item .kv-badge-accent').count()).toBe(unread.count);
    await expect.poll(() => newsButton.locator('.kv-badge').count()).toBe(0);
    const seen = (await standIn.log()).filter((e) => e.path === '/v1/me/news/seen');
    expect(seen.map((e) => e.method)).toEqual(['POST']);
    // the marks stay for the visit
    expect(await page.locator('.news-item .kv-badge-accent').count()).toBe(unread.count);
  });

  it('shows the saved news while offline and the fresh list once the connection is back', async () => {
    const { page, native } = await harness.open();
    await page.getByRole('button', { name: 'Continue without an account' }).click();
    await page.keyboard.press('Control+2');
    await page.locator('.news-item').first().waitFor();
    const titles = await page.locator('.news-title').allTextContents();

    native.offline = true;
    await page.reload();
    await page.getByRole('button', { name: 'Continue without an account' }).click();
    await page.keyboard.press('Control+2');
    await page.getByRole('heading', { name: 'News' }).waitFor();
    await page.getByText(/^No connection: showing saved news/).waitFor();
    expect(await page.locator('.news-title').allTextContents()).toEqual(titles);
    expect(await page.locator('.news-item .kv-badge-accent').count()).toBe(0);

    native.offline = false;
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await page.getByText(/^No connection: showing saved news/).waitFor({ state: 'detached' });
    expect(await page.locator('.news-title').allTextContents()).toEqual(titles);
  });

  it('opens one article at a time in place and the item on the web site', async () => {
    const { page, native } = await harness.open({ signedIn: true });
    await page.getByRole('navigation').waitFor();
    await page.keyboard.press('Control+2');
    const heads = page.locator('.news-head');
    await heads.nth(1).waitFor();
    await heads.nth(0).click();
    await heads.nth(1).click();
    expect(await page.locator('.news-head[aria-expanded="true"]').count()).toBe(1);
    expect(await page.locator('.news-text').count()).toBe(1);
    await page.getByRole('button', { name: 'Open on the website' }).click();
    await expect.poll(() => native.calls.filter((c) => c.cmd === 'open_site').map((c) => c.args.path)).toEqual([
      expect.stringMatching(/^\/en\/news\/[^/]+$/),
    ]);
  });
});
