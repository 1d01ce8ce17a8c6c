// The main road through the real window, one launcher start per `ctx.step`:
//   "road"     sign in through the browser, live latencies in the catalog, game filter and search, a
//              favourite, Play, the news
//   "restart"  a later start of the same user: the session is still there, the news
//   "news"     the news only (another language)
//   "session-end"  still signed in at start; the runner makes the platform forget the session at a pause,
//              then Play meets the 401 and the window must return to the welcome gate
// With ctx.shots the script stops at named points (ctx.shots lists them in order) until the
// runner has taken its screenshot: it announces the point through the probe's "rendered" report and the
// runner answers by moving the pointer over the window.
const probe = window.webkit.messageHandlers.velkaProbe;
const channel = window.webkit.messageHandlers.velka;
const ctx = JSON.parse(context);

//INCLUDE render.js
//INCLUDE road-kit.js

const cards = () => [...document.querySelectorAll('article.kv-server')];
const title = (card) => card.querySelector('.kv-server-title')?.textContent.trim() ?? '';
const cardNamed = (name) => cards().find((card) => title(card) === name);
const pingOf = (card) => {
  const badge = card?.querySelector('.ping');
  if (!badge || badge.dataset.tone === 'none') return null;
  const match = /(\d+)/.exec(badge.firstChild?.nextSibling?.textContent ?? badge.textContent);
  return match ? Number(match[1]) : null;
};
const tabs = () => [...document.querySelectorAll('nav.kv-tabs .kv-tab')];

async function readNews() {
  tabs()[1]?.click();
  const items = await until(() => {
    const list = document.querySelectorAll('.news-list > *');
    return list.length > 0 ? list : null;
  });
  check(`news: the list shows in ${ctx.locale}`, items && document.documentElement.lang === ctx.locale,
    `${items?.length ?? 0} items, page language ${document.documentElement.lang}`);
  await shot();
}

async function road() {
  // Signed out at first: the welcome gate's first button signs in through the system browser.
  const signIn = await until(() => document.querySelector('.welcome .kv-btn-primary'));
  check('the welcome gate offers sign-in', signIn, document.body.innerText.slice(0, 200));
  if (!signIn) return;
  check('auth_status answers false before sign-in', (await invoke('auth_status')) === false);
  signIn.click();
  const layout = await until(() => document.querySelector('.side-profile-name'));
  check('sign-in through the browser ends in the main layout with the account', layout, document.body.innerText.slice(0, 300));
  if (!layout) return;
  check('auth_status answers true after sign-in', (await invoke('auth_status')) === true);

  // Latencies come from the stand-in's loopback game servers, each answering after its own delay.
  const expected = ctx.latencies ?? {};
  const measured = await until(() => {
    const seen = Object.fromEntries(Object.keys(expected).map((name) => [name, pingOf(cardNamed(name))]));
    return Object.values(seen).every((ms) => ms !== null) ? seen : null;
  });
  check('the catalog shows a latency for every online game server', measured,
    `cards: ${cards().map((card) => `${title(card)}=${card.querySelector('.ping')?.textContent ?? '-'}`).join(', ')}`);
  for (const [name, delay] of Object.entries(expected)) {
    const ms = measured?.[name];
    // Node's timers count from the loop's cached clock, so a reply may leave up to a millisecond before the
    // full delay has passed; the launcher reports whole milliseconds rounded down.
    check(`latency of ${name} reflects its server's ${delay} ms`, ms != null && ms >= delay - 1 && ms < delay + 400, `${ms} ms`);
  }
  const offline = ctx.offline ? pingOf(cardNamed(ctx.offline)) : null;
  check('an offline server shows no latency figure', offline === null, `${offline} ms`);
  await shot();

  // Game filter, then search.
  const chips = [...document.querySelectorAll('.catalog-tools .kv-chips .kv-chip')];
  chips[2]?.click(); // Minecraft
  const minecraft = await until(() => {
    const names = cards().map(title);
    return names.length > 0 && names.every((name) => ctx.minecraft.includes(name)) ? names : null;
  });
  check('the game filter leaves only that game\'s servers', minecraft, cards().map(title).join(', '));
  chips[0]?.click();
  const search = document.querySelector('.catalog-search input');
  setField(search, ctx.search.text);
  const found = await until(() => {
    const names = cards().map(title);
    return names.length === 1 && names[0] === ctx.search.finds ? names : null;
  });
  check('search narrows the list to the matching server', found, cards().map(title).join(', '));
  setField(search, '');
  await until(() => cards().length >= Object.keys(expected).length + 1);

  // A favourite.
  const favorite = cardNamed(ctx.favorite)?.querySelector('.kv-icon-btn[aria-pressed]');
  const wasSaved = favorite?.getAttribute('aria-pressed');
  favorite?.click();
  const saved = await until(() => cardNamed(ctx.favorite)?.querySelector('.kv-icon-btn[aria-pressed="true"]'));
  check('the heart marks the server as a favourite', wasSaved === 'false' && saved, `before ${wasSaved}`);

  // Play: the launch result appears and the Steam URI goes to the opener (the runner reads what it got).
  const card = cardNamed(ctx.play);
  const play = card?.querySelector('.kv-server-foot .kv-btn-primary, .kv-btn-primary');
  check(`the card of ${ctx.play} offers Play`, play, card?.innerText);
  play?.click();
  const toast = await until(() => document.querySelector('.launch-toast .kv-notice, .launch-toast'));
  check('Play shows the launch result', toast && toast.innerText.includes(ctx.address ?? '\u0000'),
    toast?.innerText ?? 'no launch result');
  await shot();

  await readNews();
}

async function sessionEnd() {
  // the last start left the launcher on the news
  (await until(() => tabs()[0]))?.click();
  const play = await until(() => cardNamed(ctx.play)?.querySelector('.kv-btn-primary'));
  check('signed in at start, the catalog offers Play', play && document.querySelector('.side-profile-name'),
    document.body.innerText.slice(0, 300));
  if (!play) return;
  check('the runner made the platform forget the session', await askRunner());
  play.click();
  const gate = await until(() => document.querySelector('.welcome h1'));
  check('Play meeting the 401 that ended the session brings the welcome gate', gate, document.body.innerText.slice(0, 300));
  const notice = document.querySelector('.welcome [role="alert"]')?.textContent ?? '';
  check('the welcome gate says the session ended', notice === ctx.endedNotice, notice);
  check('auth_status answers false afterwards', (await invoke('auth_status')) === false);
}

async function restart() {
  const status = await invoke('auth_status');
  check('after a restart auth_status answers true (the token came back from the secret store)', status === true, status);
  const layout = await until(() => document.querySelector('.side-profile-name'));
  check('after a restart the account is signed in without a browser', layout, document.body.innerText.slice(0, 300));
  await readNews();
}

const rendered = await waitForFirstRender(probe);
check('the embedded page renders into #root', rendered, firstRenderStall);
try {
  if (ctx.step === 'road') await road();
  else if (ctx.step === 'restart') await restart();
  else if (ctx.step === 'session-end') await sessionEnd();
  else await readNews();
} catch (error) {
  check(`step ${ctx.step} ran to its end`, false, error?.stack ?? JSON.stringify(error));
}
return { results, then: 'close' };
