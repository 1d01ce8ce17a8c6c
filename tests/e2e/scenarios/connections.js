// The page makes no connection of its own, and the launcher opens no page it was not asked for. context:
// {ports: {name: port}} of the runner's loopback listeners, each counting the connections it accepts, and
// settleMs: how long the page waits, after its last attempt, before the runner reads the counts.
//   preconnect links (http and https) in the page, and in a frame it makes, from script and from markup;
//   real clicks on links the launcher refuses to follow (in the page, and with target=_blank), and a
//   navigation by script it refuses;
//   open_checkout with addresses that only look like the web base's (blob:, data:, another scheme),
//   each refused, and one page of the web base that the opener gets, so that its log can be trusted.
const ctx = JSON.parse(context);
const probe = window.webkit.messageHandlers.velkaProbe;
//INCLUDE checks.js
const at = (name, scheme = 'http') => `${scheme}://127.0.0.1:${ctx.ports[name]}/`;

//INCLUDE render.js
//INCLUDE channel.js
//INCLUDE until.js
//INCLUDE window-requests.js

check('the embedded page renders into #root', await waitForFirstRender(probe), firstRenderStall);

function preconnect(doc, href) {
  const link = doc.createElement('link');
  link.rel = 'preconnect';
  link.href = href;
  doc.head.appendChild(link);
  return link;
}

preconnect(document, at('preconnect-http'));
preconnect(document, at('preconnect-https', 'https'));
{
  // The policy's default-src 'self' would let the page frame its own origin, but every reply of the origin
  // forbids framing (frame-ancestors 'none') and the launcher refuses every navigation away from it
  // (about:srcdoc included): the one frame a page can have is a new frame's about:blank document, which
  // takes the page's origin and policy. It gets a link from script and two from markup it is written.
  const frame = document.createElement('iframe');
  document.body.appendChild(frame);
  const inner = frame.contentDocument;
  const link = preconnect(inner, at('frame-http'));
  check('a frame of the page takes a script-inserted preconnect link',
    inner.head.contains(link) && frame.contentWindow.origin === location.origin, frame.contentWindow.origin);
  const written = document.createElement('iframe');
  document.body.appendChild(written);
  written.contentDocument.open();
  written.contentDocument.write(`<!doctype html><link rel="preconnect" href="${at('markup-http')}"><link rel="preconnect" href="${at('markup-https', 'https')}"><p>frame</p>`);
  written.contentDocument.close();
  check('a frame carries preconnect links in markup written into it',
    written.contentDocument.querySelectorAll('link[rel="preconnect"]').length === 2,
    written.contentDocument.documentElement.outerHTML.slice(0, 200));
}

// Links clicked for real: the launcher refuses the navigation, and the window for target=_blank.
for (const [name, target, kind] of [['refused-click', '', 'navigationRequests'], ['refused-blank-click', '_blank', 'newWindowRequests']]) {
  const link = document.createElement('a');
  link.href = at(name);
  if (target) link.target = target;
  link.textContent = 'outside';
  Object.assign(link.style, { position: 'fixed', left: '0', top: '0', width: '120px', height: '60px',
    zIndex: '2147483647', display: 'block', background: '#fff' });
  document.body.appendChild(link);
  const before = await state();
  const clicked = await probe.postMessage({ op: 'click', x: 20, y: 20 });
  const after = await nextRequest(kind, before[kind]);
  link.remove();
  check(`a click on a link to loopback${target ? ` with target=${target}` : ''} is refused`,
    clicked === true && after[kind] > before[kind] && after.toplevels === 1 && after.uri === 'velka://app/index.html' &&
      location.href === 'velka://app/index.html', JSON.stringify(after));
}

{
  // A navigation by script, refused as well.
  const before = await state();
  location.href = at('refused-location');
  const after = await nextRequest('navigationRequests', before.navigationRequests);
  check('a navigation by script to loopback is refused', after.navigationRequests > before.navigationRequests &&
    after.uri === 'velka://app/index.html' && location.href === 'velka://app/index.html', JSON.stringify(after));
}

{
  const info = await call({ cmd: 'app_info', args: {} });
  const web = new URL(info?.value?.webUrl ?? 'http://invalid');
  const otherScheme = web.protocol === 'https:' ? 'http:' : 'https:';
  for (const url of [`blob:${web.origin}/x`, 'data:text/html,x', `${otherScheme}//${web.host}/x`, `ftp://${web.host}/x`]) {
    const reply = await call({ cmd: 'open_checkout', args: { url } });
    check(`open_checkout refuses ${url}`, reply?.ok === false && reply.error?.code === 'bad_url', JSON.stringify(reply));
  }
  const page = `${web.origin}/checkout/velka-test`;
  const reply = await call({ cmd: 'open_checkout', args: { url: page } });
  check(`open_checkout opens a page of the web base (${page})`, reply?.ok === true, JSON.stringify(reply));
}

// A connection the page makes would come within a fraction of a second of its cause; none can be awaited,
// so the listeners are given a stretch many times that before the window closes.
await sleep(ctx.settleMs);
return { results, then: 'close' };
