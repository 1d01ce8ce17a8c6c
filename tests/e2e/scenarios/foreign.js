// A page of another origin in the launcher's own view (the probe steps past the navigation refusal to put
// it there) reaches the channel, but every call is refused, even one of the application's own commands.
const probe = window.webkit.messageHandlers.velkaProbe;
const elsewhere = `http://127.0.0.1:${JSON.parse(context).port}`;
const results = [];
const check = (name, ok, detail = '') => results.push({ name, ok: Boolean(ok), detail: String(detail) });

//INCLUDE render.js
//INCLUDE channel.js

if (phase === 'app') {
  check('the embedded page renders into #root', await waitForFirstRender(probe), firstRenderStall);
  const reply = await call({ cmd: 'app_info', args: {} });
  check('app_info is answered on the application origin', reply?.ok === true, JSON.stringify(reply));
  check('without LANG the page language is not "C"', navigator.language === 'en-US', navigator.language);
  return { results, then: 'foreign', foreignUrl: `${elsewhere}/elsewhere.html` };
}

check('the view now shows another origin', location.origin === elsewhere, location.href);
for (const name of ['app_info', 'check_update', 'detect_games', 'encode_avatar']) {
  const reply = await call({ cmd: name, args: {} });
  check(`${name} from another origin is refused`,
    reply?.ok === false && reply.error === `Command ${name} not allowed by ACL`, JSON.stringify(reply));
}
return { results, then: 'close' };
