import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { fail, ok } from './support/fakeNative';
import { deferred, useLauncherHarness } from './support/harness';

const harness = useLauncherHarness();

const cards = (page: Page) => page.locator('.kv-server');
const card = (page: Page, name: string) => cards(page).filter({ has: page.getByRole('link', { name, exact: true }) });

// Stops the page clock a moment ahead, so that nothing moves until the test says so.
async function pauseClock(page: Page) {
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1_000);
}

describe('catalog', () => {
  it('asks for a search once the typing pauses: one request for the whole text', async () => {
    const { page, standIn } = await harness.open({ signedIn: true, clock: true });
    await cards(page).first().waitFor();
    await pauseClock(page);
    await standIn.clearLog();
    await page.getByRole('searchbox').pressSequentially('northwind');
    await page.clock.runFor(299);
    const searches = async () => (await standIn.log()).filter((e) => e.path === '/v1/servers');
    expect(await searches()).toEqual([]);
    await page.clock.runFor(1);
    await expect.poll(async () => (await searches()).map((e) => e.query)).toEqual(['?q=northwind&sort=recommended']);
    await page.getByText('Servers: 1').waitFor();
  });

  it('falls back to the saved copy when the platform cannot be reached', async () => {
    const { page, native } = await harness.open({ signedIn: true });
    await page.getByText('Servers: 12').waitFor();
    native.offline = true;
    await page.reload();
    await page.getByRole('button', { name: 'View the saved server list' }).click();
    await page.getByText('No connection').first().waitFor();
    expect(await cards(page).count()).toBe(12);
    expect(await page.locator('.kv-server .kv-badge-success').count()).toBe(0);
    expect(await page.getByRole('button', { name: /^Play:/ }).count()).toBe(0);
    expect(await page.locator('.ping').count()).toBe(0);
    expect(await page.getByText('Data is stale').count()).toBeGreaterThan(0);
  });

  it('shows each ping as it comes, a failed one as such, and nothing for one still measuring', async () => {
    const slow = deferred<void>();
    const { page } = await harness.open({
      signedIn: true,
      prepare: (native) =>
        native.on('ping_server', async ({ serverId }) => {
          const list = (await (await fetch(`${native.apiOrigin}/v1/servers`)).json()) as { id: string; name: string }[];
          const name = list.find((s) => s.id === serverId)?.name;
          if (name === 'Velka Rust | Main') return fail({ code: 'ping_unknown', message: 'x' });
          if (name === 'Velka Survival') {
            await slow.promise;
            return ok(160);
          }
          return ok(35);
        }),
    });
    const ping = (name: string) => card(page, name).locator('.ping');
    await ping('Velka Rust | Main').waitFor();
    expect(await ping('Velka Rust | Main').textContent()).toBe("Couldn't measure");
    expect(await ping('Velka Rust | 2x Duo').getAttribute('data-tone')).toBe('good');
    expect(await ping('Velka Survival').count()).toBe(0);
    slow.resolve();
    await expect.poll(() => ping('Velka Survival').getAttribute('data-tone')).toBe('poor');
    expect(await ping('Velka Survival').textContent()).toBe('160 ms, poor ping');
  });

  it('keeps the keyboard on Refresh while it is busy, and refuses a second press meanwhile', async () => {
    const held = deferred<void>();
    const { page, native } = await harness.open({ signedIn: true });
    await page.getByText('Servers: 12').waitFor();
    native.on('api_request', async (args) => {
      if (String(args.path).startsWith('/v1/servers')) await held.promise;
      return native.standard('api_request', args);
    });
    const lists = () => native.apiCalls().filter((call) => call.path.startsWith('/v1/servers')).length;
    const before = lists();
    const refresh = page.getByRole('button', { name: 'Refresh', exact: true });
    const focusedIsRefresh = () =>
      page.evaluate(() => document.activeElement?.matches('.catalog-page-head .kv-btn') ?? false);
    await refresh.focus();
    await page.keyboard.press('Enter');
    await expect.poll(() => refresh.getAttribute('aria-busy')).toBe('true');
    expect(await focusedIsRefresh()).toBe(true);
    await page.keyboard.press('Enter');
    held.resolve();
    await expect.poll(() => refresh.getAttribute('aria-busy')).toBeNull();
    expect(await focusedIsRefresh()).toBe(true);
    expect(lists()).toBe(before + 1);
  });

  it('reads a failed launch out at once, and closes the toast on Escape', async () => {
    const { page } = await harness.open({
      signedIn: true,
      prepare: (n) => n.on('launch_server', () => fail({ code: 'open_failed', message: 'Steam не відкрився.' })),
    });
    await page.getByRole('button', { name: /^Play:/ }).first().click();
    const toast = page.locator('[aria-live="assertive"] > .launch-toast');
    await toast.waitFor();
    expect(await toast.textContent()).toContain("Steam didn't open.");
    await page.keyboard.press('Escape');
    await toast.waitFor({ state: 'detached' });
  });

  it('ends the session in the window when Play meets the 401 that ended it', async () => {
    const { page } = await harness.open({
      signedIn: true,
      prepare: (n) =>
        n.on('launch_server', () => {
          // what the gateway did on its own: the token it sent is gone
          n.token = null;
          return fail({ code: 'session_ended', message: 'Сеанс завершився. Увійдіть ще раз.' });
        }),
    });
    await page.getByRole('button', { name: /^Play:/ }).first().click();
    await page.getByRole('heading', { name: 'Welcome to KELU Velka' }).waitFor();
    expect(await page.locator('.welcome [role="alert"]').textContent()).toBe(
      'Your session has ended. Please sign in again.',
    );
  });

  it('launches once for two quick Play clicks and lets the success toast go after 12 seconds', async () => {
    const answer = deferred<void>();
    const { page, native } = await harness.open({
      signedIn: true,
      clock: true,
      prepare: (n) =>
        n.on('launch_server', async () => {
          await answer.promise;
          return ok({ outcome: 'launchRequested', address: '127.0.0.1:28015' });
        }),
    });
    await page.getByRole('button', { name: /^Play:/ }).nth(1).waitFor();
    await page.evaluate(() => {
      const [first, second] = Array.from(document.querySelectorAll<HTMLButtonElement>('button[aria-label^="Play:"]'));
      first.click();
      second.click();
    });
    answer.resolve();
    const toast = page.locator('.launch-toast');
    await toast.waitFor();
    expect(native.count('launch_server')).toBe(1);
    expect(await toast.textContent()).toContain('launch request sent to Steam');
    await pauseClock(page);
    await page.clock.runFor(10_000);
    expect(await toast.count()).toBe(1);
    await page.clock.runFor(2_000);
    await toast.waitFor({ state: 'detached' });
  });
});
