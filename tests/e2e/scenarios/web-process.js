// The interface outlives its web process. Phase "app": the interface renders, the locale the user chose
// (Spanish, while the environment says English) is kept in its local storage, and a message nested
// deeper than the engine takes ends the web process. Phase "reloaded" runs each time the launcher has
// loaded the interface again: it is back, in the kept locale, and its channel answers. The runner ends
// the later web processes from outside, and clicks, once the window has given up, where the interface's
// first button was (facts.button, in window coordinates). context: {locale, depth}.
const ctx = JSON.parse(context);
const probe = window.webkit.messageHandlers.velkaProbe;
//INCLUDE checks.js

//INCLUDE render.js
//INCLUDE channel.js
//INCLUDE until.js

check('the embedded page renders into #root', await waitForFirstRender(probe), firstRenderStall);

if (phase === 'app') {
  localStorage.setItem('kv_launcher_locale', ctx.locale);
  check('the page starts in the environment\'s language', document.documentElement.lang === 'en',
    document.documentElement.lang);
  // Sent once this script has answered: the page's process ends before the message reaches the launcher.
  setTimeout(() => {
    let deep = [];
    for (let i = 0; i < ctx.depth; i++) deep = [deep];
    window.webkit.messageHandlers.velka.postMessage({ cmd: 'app_info', args: { deep } });
  }, 0);
  return { results, then: 'wait' };
}

check(`the interface comes back in the kept locale "${ctx.locale}"`,
  await until(() => document.documentElement.lang === ctx.locale), document.documentElement.lang);
const reply = await call({ cmd: 'app_info', args: {} });
check('the channel answers again', reply?.ok === true && reply.value.version === '0.1.3', JSON.stringify(reply));
const box = (await until(() => document.querySelector('#root button')))?.getBoundingClientRect();
const button = box ? { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) } : null;
return { results, facts: { button }, then: 'wait' };
