// The real embedded page in the real window: it loads, its content security policy holds, the prototype
// is frozen, the channel answers and refuses, and the page can neither open windows nor navigate away.
// `phase` and `context` are the probe's parameters; context carries the loopback port of the runner's
// request counter, the page description from the interface's index.html and the expected language.
const ctx = JSON.parse(context);
const probe = window.webkit.messageHandlers.velkaProbe;
const results = [];
const check = (name, ok, detail = '') => results.push({ name, ok: Boolean(ok), detail: String(detail) });
const loopback = `http://127.0.0.1:${ctx.port}`;

function nextViolation() {
  return new Promise((resolve) => document.addEventListener('securitypolicyviolation', resolve, { once: true }));
}

//INCLUDE render.js
//INCLUDE channel.js
//INCLUDE window-requests.js

const rendered = await waitForFirstRender(probe);
check('the embedded page renders into #root', rendered, firstRenderStall);
check('the page is served from the application origin', location.href === 'velka://app/index.html', location.href);
check('the window opens with the configured inner size 1180 x 760', innerWidth === 1180 && innerHeight === 760,
  `${innerWidth} x ${innerHeight}`);
check('the page title is the product name', document.title === 'KELU Velka', document.title);
const description = document.querySelector('meta[name="description"]')?.getAttribute('content');
check('UTF-8 text of the page arrives intact', description === ctx.description, description);
const script = document.querySelector('script[type="module"]');
check('the module script is an embedded asset', script && script.src.startsWith('velka://app/assets/'), script?.src);
check('the style sheet is applied', getComputedStyle(document.body).backgroundColor === 'rgb(11, 12, 14)',
  getComputedStyle(document.body).backgroundColor);
check('navigator.language follows the environment', navigator.language === ctx.language,
  `${navigator.language} ${JSON.stringify(navigator.languages)}`);

{
  const violation = nextViolation();
  const inline = document.createElement('script');
  inline.textContent = 'window.__inlineScriptRan = true;';
  document.head.appendChild(inline);
  const event = await violation;
  check('an inline script is blocked by the CSP', window.__inlineScriptRan === undefined && event.blockedURI === 'inline',
    `${event.violatedDirective} ${event.blockedURI}`);
}
{
  let outcome = 'eval ran';
  try {
    eval('1');
  } catch (error) {
    outcome = error.name;
  }
  check('eval is refused', outcome === 'EvalError', outcome);
}
for (const url of [`${loopback}/health`, 'velka://app/index.html']) {
  let outcome = 'fetched';
  try {
    await fetch(url);
  } catch (error) {
    outcome = error.name;
  }
  check(`fetch of ${url} is refused`, outcome === 'TypeError', outcome);
}
{
  const outcome = await new Promise((resolve) => {
    const request = new XMLHttpRequest();
    request.onload = () => resolve('loaded');
    request.onerror = () => resolve('error');
    try {
      request.open('GET', `${loopback}/xhr`);
      request.send();
    } catch (error) {
      resolve(error.name);
    }
  });
  check('XMLHttpRequest to loopback is refused', outcome !== 'loaded', outcome);
}
{
  let outcome;
  try {
    const socket = new WebSocket(`ws://127.0.0.1:${ctx.port}/socket`);
    outcome = await new Promise((resolve) => {
      socket.onopen = () => resolve('open');
      socket.onerror = () => resolve('error');
    });
  } catch (error) {
    outcome = error.name;
  }
  check('a WebSocket to loopback is refused', outcome !== 'open', outcome);
}

// Every reply of the application's origin carries the policy, not only the page: a same-origin frame of a
// missing path or of the style sheet can neither evaluate code nor connect anywhere.
{
  const sheet = document.querySelector('link[rel="stylesheet"]')?.href ?? '';
  for (const url of ['velka://app/no-such-file', sheet]) {
    const frame = document.createElement('iframe');
    // a frame still blank when checked would run code as the page's own: wait for its load as long as the
    // start may take
    const loaded = new Promise((resolve) => {
      frame.addEventListener('load', () => resolve('loaded'), { once: true });
      setTimeout(() => resolve('no load event'), Math.max(0, (JSON.parse(context).deadline ?? Date.now() + 60000) - Date.now()));
    });
    frame.src = url;
    document.body.appendChild(frame);
    const load = await loaded;
    let evaluated;
    try {
      evaluated = String(frame.contentWindow.eval('6 * 7'));
    } catch (error) {
      evaluated = error.name;
    }
    check(`a frame of ${url} cannot evaluate code`, evaluated !== '42', `${load}: ${evaluated}`);
    let connected = 'fetched';
    try {
      // no-cors: resolves once the request has gone out, whatever the answer.
      await frame.contentWindow.fetch(`${loopback}/from-a-frame`, { mode: 'no-cors' });
    } catch (error) {
      connected = error.name;
    }
    check(`a frame of ${url} cannot connect anywhere`, connected !== 'fetched', `${load}: ${connected}`);
    frame.remove();
  }
}

check('Object.prototype is frozen before the page runs', Object.isFrozen(Object.prototype));
{
  let outcome = 'added';
  try {
    (() => {
      'use strict';
      Object.prototype.polluted = 1;
    })();
  } catch (error) {
    outcome = error.name;
  }
  check('nothing can be added to Object.prototype', outcome === 'TypeError' && !('polluted' in {}), outcome);
}

{
  const text = await window.webkit.messageHandlers.velka.postMessage({ cmd: 'app_info', args: {} });
  check('the channel answers with the reply envelope as JSON text', typeof text === 'string', typeof text);
  const reply = await call({ cmd: 'app_info', args: {} });
  const keys = reply?.value ? Object.keys(reply.value).join(',') : '';
  check('app_info arrives with its keys in the declared order',
    reply?.ok === true && reply.value.version === '0.1.3' &&
      keys === 'version,os,arch,apiUrl,webUrl,configError,configDetail',
    JSON.stringify(reply));
}
{
  // A path without its leading "/" fails open_site's rule before anything is opened.
  const reply = await call({ cmd: 'open_site', args: { path: 'account' } });
  const keys = reply?.error ? Object.keys(reply.error).join(',') : '';
  check('a CommandError arrives with "code" before "message"',
    reply?.ok === false && reply.error.code === 'bad_path' && keys === 'code,message', JSON.stringify(reply));
}
for (const name of ['plugin:event|listen', 'plugin:window|set_title', 'app_info2', 'App_info']) {
  const reply = await call({ cmd: name, args: {} });
  check(`"${name}" is refused by the capability check`,
    reply?.ok === false && reply.error === `Command ${name} not allowed by ACL`, JSON.stringify(reply));
}
{
  const reply = await call('app_info');
  check('a message that is not {cmd, args} is refused', reply?.ok === false && typeof reply.error === 'string',
    JSON.stringify(reply));
}
for (const [label, args] of [['an ArrayBuffer', new ArrayBuffer(4)], ['a Uint8Array', new Uint8Array([1, 2, 3])],
  ['a DataView', new DataView(new ArrayBuffer(2))]]) {
  const reply = await call({ cmd: 'ping_server', args });
  const expected = 'command ping_server expected a value for key serverId but the IPC call used a bytes payload';
  check(`${label} as the arguments is refused as a bytes payload`, reply?.ok === false && reply.error === expected,
    JSON.stringify(reply));
}

// Pages may ask for windows only in answer to a user gesture (WebKit blocks the rest before asking the
// launcher), so both requests come from a real click on an element pinned to the top left corner.
function pinned(element) {
  Object.assign(element.style, { position: 'fixed', left: '0', top: '0', width: '120px', height: '60px',
    zIndex: '2147483647', display: 'block', background: '#fff' });
  document.body.appendChild(element);
  return element;
}
{
  const button = pinned(document.createElement('button'));
  const opened = new Promise((resolve) => button.addEventListener('click', () => resolve(window.open('velka://app/index.html')), { once: true }));
  const before = await state();
  await probe.postMessage({ op: 'click', x: 20, y: 20 });
  const handle = await opened;
  const after = await nextRequest('newWindowRequests', before.newWindowRequests);
  button.remove();
  check('window.open opens nothing', handle === null && after.toplevels === 1 &&
      after.newWindowRequests > before.newWindowRequests && after.uri === 'velka://app/index.html',
    `opened=${handle} ${JSON.stringify(after)}`);
}
{
  const link = pinned(document.createElement('a'));
  link.href = `${loopback}/blank-target`;
  link.target = '_blank';
  link.textContent = 'outside';
  const before = await state();
  await probe.postMessage({ op: 'click', x: 20, y: 20 });
  const after = await nextRequest('newWindowRequests', before.newWindowRequests);
  link.remove();
  check('a target=_blank link opens nothing', after.newWindowRequests > before.newWindowRequests &&
      after.toplevels === 1 && after.uri === 'velka://app/index.html', JSON.stringify(after));
}
{
  const before = await state();
  await probe.postMessage({ op: 'click', x: 300, y: 300, button: 3 });
  const after = await nextRequest('contextMenuRequests', before.contextMenuRequests);
  check('a right click opens no context menu', after.contextMenuRequests > before.contextMenuRequests &&
      after.toplevels === 1, JSON.stringify(after));
  check('the web inspector is off', after.developerExtras === false, JSON.stringify(after));
}
{
  const before = await state();
  location.href = `${loopback}/navigate-away`;
  const after = await nextRequest('navigationRequests', before.navigationRequests);
  check('navigation away from the application origin is refused', after.navigationRequests > before.navigationRequests &&
      after.uri === 'velka://app/index.html' && location.href === 'velka://app/index.html', JSON.stringify(after));
}

return { results, then: 'wait' };
