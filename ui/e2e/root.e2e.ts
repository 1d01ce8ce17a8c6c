import { describe, expect, it } from 'vitest';
import { fail } from './support/fakeNative';
import { useLauncherHarness } from './support/harness';

const harness = useLauncherHarness();
const heading = 'main h1, .box h1';

describe('boot and gates', () => {
  it('shows the offline gate, retries on the clock and on reconnection, and recovers', async () => {
    const { page, native } = await harness.open({ signedIn: true, clock: true, prepare: (n) => (n.offline = true) });
    await page.getByRole('heading', { name: "You're signed in, but there's no connection" }).waitFor();
    expect(await page.getByRole('button', { name: 'View the saved server list' }).count()).toBe(0);
    const meRequests = () => native.apiCalls().filter((c) => c.path === '/v1/me').length;
    expect(meRequests()).toBe(1);
    await page.clock.runFor(60_000);
    await expect.poll(meRequests).toBe(2);

    native.offline = false;
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await page.getByRole('heading', { name: 'Servers' }).waitFor();
    expect(await page.locator('.side-profile-name').textContent()).toBe('Ivanka');
    expect(meRequests()).toBe(3);
  });

  it('welcomes a visitor and lets them browse as a guest', async () => {
    const { page, native } = await harness.open();
    await page.getByRole('heading', { name: 'Welcome to KELU Velka' }).waitFor();
    await page.getByRole('button', { name: 'Continue without an account' }).click();
    await page.getByRole('heading', { name: 'Servers' }).waitFor();
    await page.locator('.kv-server').first().waitFor();
    await page.getByRole('button', { name: 'Purchases (sign-in required)' }).click();
    await page.getByRole('heading', { name: 'Sign-in required' }).waitFor();
    expect(await page.locator('.side-foot').getByRole('button', { name: 'Sign in' }).isEnabled()).toBe(true);
    expect(native.apiCalls().some((c) => c.path === '/v1/me')).toBe(false);
  });

  it('stops a sign-in left waiting and tries once more', async () => {
    const { page, native } = await harness.open({
      prepare: (n) => {
        let calls = 0;
        n.on('sign_in', (args) =>
          ++calls === 1 ? fail({ code: 'in_progress', message: 'Вхід уже відкрито в браузері' }) : n.standard('sign_in', args),
        );
      },
    });
    await page.getByRole('button', { name: 'Sign in with your browser' }).click();
    await page.getByRole('heading', { name: 'Servers' }).waitFor();
    expect([native.count('sign_in'), native.count('cancel_sign_in')]).toEqual([2, 1]);
  });

  it('ends the session on a 401 and returns to the welcome gate with a message', async () => {
    const { page, native, standIn } = await harness.open({ signedIn: true });
    await page.locator('.kv-server').first().waitFor();
    await standIn.scenario({ apiFail: 401 });
    await page.getByRole('button', { name: 'Refresh' }).click();
    await page.getByRole('heading', { name: 'Welcome to KELU Velka' }).waitFor();
    expect(await page.getByRole('alert').textContent()).toBe('Your session has ended. Please sign in again.');
    expect(native.token).toBeNull();
  });
});

describe('navigation', () => {
  it('follows the shortcuts, keeps them out of text fields and focuses the new heading', async () => {
    const { page } = await harness.open({ signedIn: true });
    await page.locator('.kv-server').first().waitFor();
    const title = () => page.locator(heading).first().textContent();
    await page.getByRole('searchbox').focus();
    await page.keyboard.press('Control+3');
    expect(await title()).toBe('Servers');
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press('Control+Shift+3');
    await page.keyboard.press('Control+Alt+3');
    expect(await title()).toBe('Servers');
    await page.keyboard.press('Control+2');
    await page.getByRole('heading', { name: 'News' }).waitFor();
    expect(await page.evaluate(() => document.activeElement?.tagName)).toBe('H1');
    await page.keyboard.press('Control+7');
    await page.getByRole('heading', { name: 'Settings' }).waitFor();
    await page.evaluate(() => window.dispatchEvent(new MouseEvent('mouseup', { button: 3, cancelable: true })));
    await page.getByRole('heading', { name: 'News' }).waitFor();
    await page.keyboard.press('Control+1');
    await page.getByRole('searchbox').focus();
    await page.keyboard.press('Alt+ArrowLeft');
    await page.getByRole('heading', { name: 'News' }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('kv_launcher_section'))).toBe('news');
  });
});
