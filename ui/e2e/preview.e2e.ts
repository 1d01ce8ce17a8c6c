import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { launchChromium, type TestBrowser } from './support/browser';
import { repoRoot } from './support/paths';
import { startStandIn, type StandIn } from './support/standIn';
import { serveBuild, type StaticServer } from './support/staticServer';

let standIn: StandIn;
let server: StaticServer;
let chromium: TestBrowser;
let previewRoutes = false;

beforeAll(async () => {
  standIn = await startStandIn(repoRoot);
  const probe = await fetch(`${standIn.origin}/preview-api/v1/platform`).catch(() => null);
  previewRoutes = probe?.status === 200;
  server = await serveBuild(inject('buildDir'), standIn.origin);
});

afterAll(async () => {
  await chromium?.close();
  await server?.close();
  await standIn?.close();
});

describe('browser preview', () => {
  it('reads platform data from its own origin under /preview-api, with the locale header', async (ctx) => {
    if (!previewRoutes) ctx.skip('the platform stand-in answers no /preview-api routes yet');
    await fetch(`${standIn.origin}/__log/clear`, { method: 'POST' });
    chromium = await launchChromium({ locale: 'es-ES' });
    const page = await chromium.context.newPage();
    const urls: string[] = [];
    page.on('request', (request) => urls.push(request.url()));
    await page.goto(`${server.origin}/`);
    // the preview can only browse: continue without an account to the catalog
    await page.locator('.welcome .kv-btn-ghost').click();
    await page.waitForSelector('.kv-server-title');
    const expected = (await (await fetch(`${standIn.origin}/preview-api/v1/servers?sort=recommended`, {
      headers: { 'x-locale': 'es' },
    })).json()) as { name: string }[];
    expect(await page.locator('.kv-server-title').allTextContents()).toEqual(expected.map((s) => s.name));
    expect(urls).toContain(`${server.origin}/preview-api/v1/servers?sort=recommended`);
    for (const url of urls) expect(url.startsWith(`${server.origin}/`) || url.startsWith('data:'), url).toBe(true);

    const log = (await (await fetch(`${standIn.origin}/__log`)).json()) as {
      method: string;
      path: string;
      headers: Record<string, string>;
    }[];
    const request = log.find((entry) => entry.path === '/preview-api/v1/servers');
    expect(request).toMatchObject({ method: 'GET', headers: expect.objectContaining({ 'x-locale': 'es' }) });
  });
});
