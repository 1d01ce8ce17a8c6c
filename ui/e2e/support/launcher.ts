import type { Page } from 'playwright-core';
import { launchChromium, type TestBrowser } from './browser';
import { fakeChannelScript, FakeNative } from './fakeNative';
import type { StandInProcess } from './standInProcess';

export interface LauncherOptions {
  signedIn?: boolean;
  // local storage entries present before the page loads
  storage?: Record<string, string>;
  // the page clock, installed before the page loads
  clock?: boolean;
  // answers of the fake native side to set before the page loads
  prepare?: (native: FakeNative) => void;
}

export interface LauncherPage {
  page: Page;
  // uncaught script errors of the page
  pageErrors: string[];
  native: FakeNative;
  browser: TestBrowser;
}

// The built interface in Chromium with the fake native side in front of the stand-in: the launcher's
// window as far as the page can tell.
export async function openLauncher(appOrigin: string, standIn: StandInProcess, options: LauncherOptions = {}) {
  const native = new FakeNative({
    apiOrigin: standIn.origin,
    issueToken: standIn.tokenForIvanka,
    token: options.signedIn ? standIn.tokenForIvanka() : null,
  });
  options.prepare?.(native);
  const browser = await launchChromium({ locale: 'en-GB', viewport: { width: 1280, height: 860 } });
  const page = await browser.context.newPage();
  const pageErrors: string[] = [];
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  if (options.clock) await page.clock.install();
  await page.exposeFunction('__velkaNative', (text: string) => native.handle(text));
  if (options.storage) {
    await page.addInitScript((entries: Record<string, string>) => {
      if (sessionStorage.getItem('kv_test_seeded')) return;
      sessionStorage.setItem('kv_test_seeded', '1');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, options.storage);
  }
  await page.addInitScript(fakeChannelScript);
  await page.goto(`${appOrigin}/`);
  return { page, pageErrors, native, browser } satisfies LauncherPage;
}
