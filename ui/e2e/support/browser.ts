import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { chromium, type BrowserContext, type BrowserContextOptions } from 'playwright-core';

export interface TestBrowser {
  context: BrowserContext;
  close: () => Promise<void>;
}

// Debian's Chromium, headless, with nothing of its own reaching the network and a fresh profile each time.
export async function launchChromium(options: BrowserContextOptions = {}): Promise<TestBrowser> {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'velka-ui-e2e-'));
  const context = await chromium.launchPersistentContext(profile, {
    ...options,
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  // A wait for the page (a locator, a function, a load) lasts as long as the test may (vitest.e2e.config.ts),
  // not Playwright's 30 s: a machine busy with other work only makes the page slower.
  context.setDefaultTimeout(0);
  return {
    context,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
