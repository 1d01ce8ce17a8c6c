// The web site's pages that the launcher opens in the browser: every path it opens answers a plain page
// in the prefix's language, and an unknown article or server a plain "not found" page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn } from './harness.mjs';

const standIn = useStandIn();

const heading = (html) => /<h1>(.*?)<\/h1>/s.exec(html)?.[1];
const lang = (html) => /<html lang=(\w+)>/.exec(html)?.[1];

test('every page the launcher opens answers HTML in the language of its prefix', async () => {
  const paths = ['/', '/privacy', '/terms', '/account/security', '/news', '/news/rust-forced-wipe-after-update',
    '/servers', '/servers/velka-rust-main'];
  for (const [prefix, language] of [['', 'uk'], ['/en', 'en'], ['/es', 'es']]) {
    for (const path of paths) {
      // localizeSitePath turns "/" into "/en" (no final slash) for the prefixed languages.
      const full = prefix && path === '/' ? prefix : prefix + path;
      const page = await standIn.request('GET', full);
      assert.equal(page.status, 200, full);
      assert.match(page.headers.get('content-type'), /^text\/html; charset=utf-8$/, full);
      assert.equal(lang(page.text), language, full);
      assert.ok(heading(page.text), `${full} has a heading`);
    }
  }
});

test('pages carry their own texts: the article and server in the asked language', async () => {
  assert.equal(heading((await standIn.request('GET', '/en/news/rust-forced-wipe-after-update')).text),
    'Forced wipe on the Rust servers after the game update');
  assert.equal(heading((await standIn.request('GET', '/es/servers/velka-rust-main')).text), 'Velka Rust | Main');
  assert.equal(heading((await standIn.request('GET', '/en/terms')).text), 'Terms of use');
  // A query or a final slash reaches the same page.
  assert.equal((await standIn.request('GET', '/es/privacy/?from=launcher')).status, 200);
});

test('an unknown article or server answers a plain not-found page, and other paths stay 404', async () => {
  for (const path of ['/news/no-such-article', '/en/servers/no-such-server']) {
    const page = await standIn.request('GET', path);
    assert.equal(page.status, 404, path);
    assert.match(page.headers.get('content-type'), /^text\/html/, path);
  }
  assert.equal((await standIn.request('GET', '/de/terms')).status, 404);
  assert.equal((await standIn.request('GET', '/news/a/b')).status, 404);
});
