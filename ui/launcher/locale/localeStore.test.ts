import { afterEach, describe, expect, it, vi } from 'vitest';

// The store decides the locale when its module loads, so each case loads a fresh copy.
async function loadStore() {
  vi.resetModules();
  return import('./localeStore');
}

function setBrowserLanguage(language: string | undefined) {
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(language as string);
}

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('detectLocale', () => {
  it.each([
    ['uk-UA', 'uk'],
    ['ES-mx', 'es'],
    ['es-419', 'es'],
    ['en', 'en'],
    ['pt-BR', 'en'],
    ['de-DE', 'en'],
    ['C', 'en'],
    ['', 'uk'],
  ])('%j -> %s', async (language, expected) => {
    const { detectLocale } = await loadStore();
    expect(detectLocale(language)).toBe(expected);
  });
});

describe('start-up', () => {
  it.each([
    ['es', 'de-DE', 'es'],
    ['EN', 'uk-UA', 'uk'],
    ['fr', 'es-ES', 'es'],
    [null, 'pt-BR', 'en'],
    [null, '', 'uk'],
  ])('stored %j with browser %j starts in %s', async (stored, language, expected) => {
    if (stored !== null) localStorage.setItem('kv_launcher_locale', stored);
    setBrowserLanguage(language);
    const { currentLocale } = await loadStore();
    expect(currentLocale()).toBe(expected);
    expect(document.documentElement.lang).toBe(expected);
  });

  it('ignores storage that cannot be read', async () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    setBrowserLanguage('es-ES');
    const { currentLocale } = await loadStore();
    expect(currentLocale()).toBe('es');
  });
});

describe('setLocale', () => {
  it('stores the choice, sets the document language and tells subscribers in order', async () => {
    setBrowserLanguage('uk-UA');
    const { setLocale, subscribeLocale, currentLocale } = await loadStore();
    const calls: string[] = [];
    const offA = subscribeLocale((l) => calls.push(`a:${l}`));
    subscribeLocale((l) => calls.push(`b:${l}`));
    setLocale('en');
    setLocale('en');
    offA();
    setLocale('es');
    expect(calls).toEqual(['a:en', 'b:en', 'b:es']);
    expect(currentLocale()).toBe('es');
    expect(localStorage.getItem('kv_launcher_locale')).toBe('es');
    expect(document.documentElement.lang).toBe('es');
  });

  it('still switches when storage refuses the write', async () => {
    setBrowserLanguage('uk-UA');
    const { setLocale, currentLocale } = await loadStore();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    setLocale('en');
    expect(currentLocale()).toBe('en');
  });
});
