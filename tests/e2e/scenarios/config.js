// A build whose API base is not the platform's public origin: the window still opens on the real page,
// app_info reports the failure, a command that needs the services answers the configuration error, and
// the interface shows it. context carries the expected failure text (`detail`).
const ctx = JSON.parse(context);
const probe = window.webkit.messageHandlers.velkaProbe;
const results = [];
const check = (name, ok, detail = '') => results.push({ name, ok: Boolean(ok), detail: String(detail) });

//INCLUDE render.js
//INCLUDE channel.js

check('the embedded page renders into #root', await waitForFirstRender(probe), firstRenderStall);
const state = await probe.postMessage({ op: 'state' });
check('the window is shown', state.toplevels === 1, JSON.stringify(state));

const info = await call({ cmd: 'app_info', args: {} });
const { apiUrl, configError, configDetail } = info?.value ?? {};
check('app_info reports the compiled-in API base', apiUrl === 'https://example.com', JSON.stringify(info));
check('app_info reports the failure text as configDetail', configDetail === ctx.detail, JSON.stringify(info));
check('configError holds configDetail in its parentheses',
  typeof configError === 'string' && configError.includes(`(${ctx.detail})`), JSON.stringify(info));

const site = await call({ cmd: 'open_site', args: { path: '/account' } });
check('open_site answers the configuration error',
  site?.ok === false && Object.keys(site.error).join(',') === 'code,message' && site.error.code === 'config' &&
    site.error.message === configError, JSON.stringify(site));

{
  // The interface asks app_info itself and shows the failure in its own words for the page's language;
  // give it a bounded number of frames.
  let shown = false;
  for (let frame = 0; frame < 600 && !shown; frame++) {
    shown = document.body.innerText.includes(`(${ctx.detail})`);
    if (!shown) await new Promise((resolve) => requestAnimationFrame(resolve));
  }
  check('the interface shows the configuration error', shown, document.body.innerText.slice(0, 300));
}
return { results, then: 'close' };
