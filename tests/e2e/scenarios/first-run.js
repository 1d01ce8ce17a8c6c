// A first run where there is no desktop session. context: {expect, title, server}:
//   "welcome"   under scripts/private-session with no stored session: the welcome gate (title)
//   "catalog"   under scripts/private-session with a stored session: the catalog, showing `server`
//   "no store"  with no Secret Service at all: the account cannot be loaded (title), as the launcher says
const ctx = JSON.parse(context);
const probe = window.webkit.messageHandlers.velkaProbe;
const results = [];
const check = (name, ok, detail = '') => results.push({ name, ok: Boolean(ok), detail: String(detail) });

//INCLUDE render.js
//INCLUDE channel.js
//INCLUDE until.js

// Waits for the interface to show what `seen` looks for, up to the start's deadline.
const shows = until;

check('the embedded page renders into #root', await waitForFirstRender(probe), firstRenderStall);
const status = await call({ cmd: 'auth_status', args: {} });
const heading = () => document.querySelector('h1')?.textContent ?? '';
if (ctx.expect === 'welcome') {
  check('auth_status answers "not signed in"', status?.ok === true && status.value === false, JSON.stringify(status));
  check('the welcome gate is shown', await shows(() => heading() === ctx.title), heading());
} else if (ctx.expect === 'catalog') {
  check('auth_status answers "signed in"', status?.ok === true && status.value === true, JSON.stringify(status));
  check(`the catalog shows ${ctx.server}`, await shows(() => document.body.innerText.includes(ctx.server)),
    document.body.innerText.slice(0, 300));
} else {
  check('auth_status answers a keyring error', status?.ok === false && status.error?.code === 'keyring',
    JSON.stringify(status));
  check('the gate says the account could not be loaded', await shows(() => heading() === ctx.title), heading());
}
return { results, then: 'close' };
