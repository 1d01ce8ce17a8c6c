// Sustained traffic on the channel, 20 calls in flight at a time: app_info is answered inside WebKit's
// signal, cancel_sign_in later from a worker. Every call must get its reply envelope, and the runner's
// exit check shows that the process lived through it. Reply values made in a script context other than
// WebKit's own corrupted the heap after some tens of thousands of calls, hence the count (context:
// {calls}).
const probe = window.webkit.messageHandlers.velkaProbe;
const results = [];
const check = (name, ok, detail = '') => results.push({ name, ok: Boolean(ok), detail: String(detail) });

//INCLUDE render.js
//INCLUDE channel.js

async function stress(cmd, total, concurrency) {
  let answered = 0;
  let other = null;
  for (let sent = 0; sent < total; sent += concurrency) {
    const batch = [];
    for (let i = 0; i < concurrency && sent + i < total; i++) batch.push(call({ cmd, args: {} }));
    for (const reply of await Promise.all(batch)) {
      if (reply?.ok === true) answered++;
      else other ??= JSON.stringify(reply);
    }
  }
  check(`${total} calls of ${cmd}, ${concurrency} at a time, are all answered`, answered === total,
    `${answered} answered; first other reply: ${other}`);
}

check('the embedded page renders into #root', await waitForFirstRender(probe), firstRenderStall);
await stress('app_info', JSON.parse(context).calls, 20);
await stress('cancel_sign_in', 5000, 20);
return { results, then: 'close' };
