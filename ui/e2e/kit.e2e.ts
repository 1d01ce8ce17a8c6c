import type { BrowserContextOptions, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { launchChromium, type TestBrowser } from './support/browser';
import { serveBuild, type StaticServer } from './support/staticServer';

let server: StaticServer;
const browsers: TestBrowser[] = [];

beforeAll(async () => {
  server = await serveBuild(inject('buildDir'));
});

afterAll(async () => {
  for (const browser of browsers) await browser.close();
  await server?.close();
});

// The style sheet's classes, drawn the way the kit components draw them, on the interface's own page.
const KIT_FIXTURE = `
  <div id="kit-fixture" style="position:fixed;inset:0;z-index:50;display:flex;gap:12px;align-items:center;padding:24px;background:var(--kv-bg)">
    <button id="btn-primary" class="kv-btn kv-btn-primary">Play</button>
    <button id="btn-ghost" class="kv-btn kv-btn-ghost kv-btn-sm">Close</button>
    <button id="btn-large" class="kv-btn kv-btn-primary kv-btn-lg">Sign in</button>
    <button id="btn-disabled" class="kv-btn kv-btn-primary" disabled>Play</button>
    <button id="btn-busy" class="kv-btn kv-btn-primary" aria-disabled="true" aria-busy="true"><span class="kv-spinner"></span>Play</button>
    <button id="btn-unavailable" class="kv-btn kv-btn-primary" aria-disabled="true">Save</button>
    <div id="kit-skeleton"><span class="kv-skeleton" style="height:16px;width:100px"></span></div>
    <span class="kv-badge kv-badge-success"><span class="kv-dot kv-dot-live"><i></i></span>Online</span>
  </div>`;

// The interface as the browser preview shows it (the welcome gate), with the kit fixture laid over it.
async function openKit(options: BrowserContextOptions = {}): Promise<{ page: Page; urls: string[] }> {
  const browser = await launchChromium({ locale: 'uk-UA', ...options });
  browsers.push(browser);
  const page = await browser.context.newPage();
  const urls: string[] = [];
  page.on('request', (request) => urls.push(request.url()));
  await page.goto(`${server.origin}/`);
  await page.waitForSelector('.welcome h1');
  await page.evaluate((html) => document.body.insertAdjacentHTML('beforeend', html), KIT_FIXTURE);
  return { page, urls };
}

describe('style sheet', () => {
  it('defines the 73 tokens and dresses the page with them', async () => {
    const { page } = await openKit();
    const result = await page.evaluate(() => {
      const names = new Set<string>();
      for (const sheet of Array.from(document.styleSheets)) {
        for (const rule of Array.from(sheet.cssRules)) {
          if (rule instanceof CSSStyleRule && rule.selectorText === ':root') {
            for (const name of Array.from(rule.style)) if (name.startsWith('--kv-')) names.add(name);
          }
        }
      }
      const root = getComputedStyle(document.documentElement);
      const body = getComputedStyle(document.body);
      return {
        count: names.size,
        bg: root.getPropertyValue('--kv-bg').trim(),
        accent: root.getPropertyValue('--kv-accent').trim(),
        slow: root.getPropertyValue('--kv-slow').trim(),
        colorScheme: root.colorScheme,
        bodyBg: body.backgroundColor,
        bodyColor: body.color,
        bodyFont: body.fontFamily,
        bodyOverflow: body.overflow,
        lang: document.documentElement.lang,
      };
    });
    expect(result).toEqual({
      count: 73,
      bg: '#0b0c0e',
      accent: '#ff5a1f',
      slow: '.42s',
      colorScheme: 'dark',
      bodyBg: 'rgb(11, 12, 14)',
      bodyColor: 'rgb(243, 244, 246)',
      bodyFont: expect.stringMatching(/^"Manrope Variable", Manrope, "Manrope Fallback"/),
      bodyOverflow: 'hidden',
      lang: 'uk',
    });
  });

  it('loads Cyrillic and Cyrillic-ext glyphs of all three families from the page itself', async () => {
    const { page, urls } = await openKit();
    const loaded = await page.evaluate(async () => {
      const sample = 'Ґанок \u0462\u046A\u04D8';
      for (const family of ['Manrope Variable', 'Unbounded Variable', 'JetBrains Mono Variable']) {
        await document.fonts.load(`16px "${family}"`, sample);
      }
      await document.fonts.ready;
      return Array.from(document.fonts)
        .filter((face) => face.status === 'loaded')
        .map((face) => `${face.family.replace(/"/g, '')} ${face.unicodeRange.split(',')[0].trim()}`);
    });
    for (const family of ['Manrope Variable', 'Unbounded Variable', 'JetBrains Mono Variable']) {
      expect(loaded).toContain(`${family} U+301`);
      expect(loaded).toContain(`${family} U+460-52F`);
    }
    const origin = new URL(server.origin).origin;
    for (const url of urls) expect(url.startsWith(`${origin}/`) || url.startsWith('data:'), url).toBe(true);
    expect(server.requests.some((p) => /^\/assets\/manrope-cyrillic-wght-normal-.*\.woff2$/.test(p))).toBe(true);
    // the cyrillic-ext faces travel inside the style sheet
    expect(server.requests.some((p) => p.includes('cyrillic-ext'))).toBe(false);
  });

  it.each([
    ['no-preference', { iterations: 'infinite', dot: 'infinite', slow: '.42s' }],
    ['reduce', { iterations: '1', dot: '1', slow: '0s' }],
  ] as const)('motion with the preference %s', async (reducedMotion, expected) => {
    const { page } = await openKit({ reducedMotion });
    const motion = await page.evaluate(() => {
      // the endless animations run on the skeleton's pseudo-element and the live dot's halo (transform and
      // opacity only)
      const skeleton = getComputedStyle(document.querySelector('#kit-skeleton .kv-skeleton')!, '::after');
      const dot = getComputedStyle(document.querySelector('.kv-dot-live > i')!);
      return {
        iterations: skeleton.animationIterationCount,
        dot: dot.animationIterationCount,
        slow: getComputedStyle(document.documentElement).getPropertyValue('--kv-slow').trim(),
        duration: parseFloat(skeleton.animationDuration),
      };
    });
    expect(motion).toMatchObject(expected);
    if (reducedMotion === 'reduce') {
      expect(motion.duration).toBeLessThan(0.001);
      // after its one short run the live dot's halo is gone, not left at full size: wait for that state
      // (the run ends within a frame or two, later on a busy machine) rather than for a fixed time
      const halo = page.waitForFunction(() => getComputedStyle(document.querySelector('.kv-dot-live > i')!).opacity === '0');
      await expect(halo).resolves.toBeTruthy();
    }
    else expect(motion.duration).toBeCloseTo(1.4);
  });
});

describe('buttons', () => {
  it('draw their sizes and states', async () => {
    const { page } = await openKit();
    const look = await page.evaluate(() => {
      const pick = (id: string) => {
        const el = document.getElementById(id) as HTMLButtonElement;
        const cs = getComputedStyle(el);
        return {
          height: cs.height,
          opacity: cs.opacity,
          cursor: cs.cursor,
          gradient: cs.backgroundImage.includes('linear-gradient'),
          background: cs.backgroundColor,
          disabled: el.disabled,
          busy: el.getAttribute('aria-busy'),
          spinner: el.querySelector('.kv-spinner') !== null,
        };
      };
      return {
        primary: pick('btn-primary'),
        ghost: pick('btn-ghost'),
        large: pick('btn-large'),
        disabled: pick('btn-disabled'),
        busy: pick('btn-busy'),
        unavailable: pick('btn-unavailable'),
      };
    });
    expect(look.primary).toMatchObject({ height: '44px', opacity: '1', gradient: true, cursor: 'pointer' });
    expect(look.ghost.height).toBe('34px');
    expect(look.large.height).toBe('54px');
    // disabled and idle: flat on surface 2
    expect(look.disabled).toMatchObject({
      opacity: '0.45',
      gradient: false,
      background: 'rgb(27, 30, 35)',
      cursor: 'not-allowed',
      disabled: true,
    });
    // unavailable but keeping the focus (aria-disabled, idle): drawn as a disabled one
    expect(look.unavailable).toMatchObject({
      opacity: '0.45',
      gradient: false,
      background: 'rgb(27, 30, 35)',
      cursor: 'not-allowed',
      disabled: false,
    });
    // busy (refusing clicks but keeping the focus): keeps the accent look, dimmed less
    expect(look.busy).toMatchObject({
      opacity: '0.75',
      gradient: true,
      cursor: 'progress',
      busy: 'true',
      spinner: true,
      disabled: false,
    });

    await page.hover('#btn-primary');
    await page.waitForFunction(
      () => getComputedStyle(document.getElementById('btn-primary')!).boxShadow.includes('rgba(255, 90, 31'),
    );
  });
});
