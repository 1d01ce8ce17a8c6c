// The web site's own pages that the launcher opens in the system browser (open_site): the home page,
// the privacy notice and terms, the account's security page, the news with each article, and the server
// list with each server's page. Each answers under the Ukrainian path and under the "/en" and "/es"
// prefixes, in that language, as plain HTML, so that a person trying the launcher against the stand-in
// never lands on an error page. An unknown article or server answers a plain "not found" page (404).
import { news } from '../data/news.mjs';
import { serverBySlug, catalog } from './api/catalog.mjs';
import { textIn } from './api/locale.mjs';

const PREFIXES = { uk: '', en: '/en', es: '/es' };

const WORDS = {
  uk: {
    site: 'KELU Velka',
    home: 'Головна',
    homeBody: 'Спільнота ігрових серверів Rust, Counter-Strike 2 і Minecraft.',
    privacy: 'Політика конфіденційності',
    privacyBody: 'Це сторінка локального замінника платформи: справжня політика конфіденційності живе на сайті KELU Velka.',
    terms: 'Умови використання',
    termsBody: 'Це сторінка локального замінника платформи: справжні умови використання живуть на сайті KELU Velka.',
    account: 'Обліковий запис',
    security: 'Безпека облікового запису',
    securityBody: 'Тут на справжньому сайті змінюють пароль, двоетапний вхід і ключі доступу.',
    news: 'Новини',
    servers: 'Сервери',
    notFound: 'Сторінку не знайдено',
  },
  en: {
    site: 'KELU Velka',
    home: 'Home',
    homeBody: 'A community of Rust, Counter-Strike 2 and Minecraft game servers.',
    privacy: 'Privacy notice',
    privacyBody: 'This is a page of the local platform stand-in: the real privacy notice lives on the KELU Velka site.',
    terms: 'Terms of use',
    termsBody: 'This is a page of the local platform stand-in: the real terms of use live on the KELU Velka site.',
    account: 'Account',
    security: 'Account security',
    securityBody: 'On the real site this is where the password, two-step sign-in and passkeys are changed.',
    news: 'News',
    servers: 'Servers',
    notFound: 'Page not found',
  },
  es: {
    site: 'KELU Velka',
    home: 'Inicio',
    homeBody: 'Una comunidad de servidores de Rust, Counter-Strike 2 y Minecraft.',
    privacy: 'Aviso de privacidad',
    privacyBody: 'Esta es una página del sustituto local de la plataforma: el aviso de privacidad real está en el sitio de KELU Velka.',
    terms: 'Condiciones de uso',
    termsBody: 'Esta es una página del sustituto local de la plataforma: las condiciones de uso reales están en el sitio de KELU Velka.',
    account: 'Cuenta',
    security: 'Seguridad de la cuenta',
    securityBody: 'En el sitio real, aquí se cambian la contraseña, el inicio de sesión en dos pasos y las claves de acceso.',
    news: 'Noticias',
    servers: 'Servidores',
    notFound: 'Página no encontrada',
  },
};

const escapeHtml = (text) =>
  String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

const paragraphs = (text) =>
  String(text ?? '')
    .split('\n\n')
    .map((part) => `<p>${escapeHtml(part).replaceAll('\n', '<br>')}</p>`)
    .join('');

function sendPage(res, status, lang, title, body) {
  const w = WORDS[lang];
  const home = PREFIXES[lang] || '/';
  const html =
    `<!doctype html><html lang=${lang}><meta charset=utf-8><meta name=viewport content="width=device-width">` +
    `<title>${escapeHtml(title)} · ${w.site}</title>` +
    `<body style="font-family:system-ui;margin:3rem;max-width:48rem">` +
    `<nav><a href="${home}">${w.site}</a> · <a href="${PREFIXES[lang]}/news">${w.news}</a> · ` +
    `<a href="${PREFIXES[lang]}/servers">${w.servers}</a></nav>` +
    `<h1>${escapeHtml(title)}</h1>${body}</body></html>`;
  res.writeHead(status, {
    'content-type': 'text/html; charset=utf-8',
    'content-length': Buffer.byteLength(html),
    'cache-control': 'no-store',
  });
  res.end(html);
}

const list = (items) => `<ul>${items.map(([href, text]) => `<li><a href="${href}">${escapeHtml(text)}</a></li>`).join('')}</ul>`;

// Each page: (lang, params, platform) -> {title, body} or null for "not found".
const PAGES = {
  '': (lang) => ({ title: WORDS[lang].home, body: `<p>${WORDS[lang].homeBody}</p>` }),
  '/privacy': (lang) => ({ title: WORDS[lang].privacy, body: `<p>${WORDS[lang].privacyBody}</p>` }),
  '/terms': (lang) => ({ title: WORDS[lang].terms, body: `<p>${WORDS[lang].termsBody}</p>` }),
  '/account': (lang) => ({
    title: WORDS[lang].account,
    body: list([[`${PREFIXES[lang]}/account/security`, WORDS[lang].security]]),
  }),
  '/account/security': (lang) => ({ title: WORDS[lang].security, body: `<p>${WORDS[lang].securityBody}</p>` }),
  '/news': (lang) => ({
    title: WORDS[lang].news,
    body: list(news.map((item) => [`${PREFIXES[lang]}/news/${encodeURIComponent(item.slug)}`, textIn(item.title, lang, item.lang)])),
  }),
  '/news/:slug': (lang, { slug }) => {
    const item = news.find((n) => n.slug === slug);
    if (!item) return null;
    return { title: textIn(item.title, lang, item.lang), body: paragraphs(textIn(item.body, lang, item.lang)) };
  },
  '/servers': (lang, params, platform) => ({
    title: WORDS[lang].servers,
    body: list(catalog(platform).map((s) => [`${PREFIXES[lang]}/servers/${encodeURIComponent(s.slug)}`, s.name])),
  }),
  '/servers/:slug': (lang, { slug }, platform) => {
    const server = serverBySlug(platform, slug);
    if (!server) return null;
    return { title: server.name, body: paragraphs(textIn(server.description, lang, server.lang)) };
  },
};

export default function register(platform) {
  for (const [lang, prefix] of Object.entries(PREFIXES)) {
    for (const [path, build] of Object.entries(PAGES)) {
      // The Ukrainian home is "/"; the others are "/en" and "/es", with or without a final slash.
      const patterns = path === '' ? (prefix ? [prefix, `${prefix}/`] : ['/']) : [prefix + path, `${prefix}${path}/`];
      for (const pattern of patterns) {
        platform.route('GET', pattern, (req, res, { params }) => {
          const page = build(lang, params, platform);
          if (!page) return sendPage(res, 404, lang, WORDS[lang].notFound, '');
          sendPage(res, 200, lang, page.title, page.body);
        });
      }
    }
  }
}
