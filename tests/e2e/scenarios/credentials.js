// The real window while the credential store cannot answer (a locked keyring, or a Secret Service that
// never answers): every command that needs the session token answers within a fixed bound, and the window
// then closes while a burst of such commands still waits, which must not hold up the end of the process.
// context: {boundMs, closeWhileWaiting, unlockAtPrompt}.
const ctx = JSON.parse(context);
const probe = window.webkit.messageHandlers.velkaProbe;
const results = [];
const check = (name, ok, detail = '') => results.push({ name, ok: Boolean(ok), detail: String(detail) });

//INCLUDE render.js
//INCLUDE channel.js
//INCLUDE until.js

check('the embedded page renders into #root', await waitForFirstRender(probe), firstRenderStall);

if (ctx.closeWhileWaiting) {
  // A call to a silent Secret Service waits for the store's own limit, unless an earlier call that overran
  // is still stuck (then it answers at once): call until one waits, then close the window meanwhile.
  let waiting = false;
  for (let i = 0; i < 120 && !waiting; i++) {
    let answered = false;
    call({ cmd: 'auth_status', args: {} }).then(() => (answered = true));
    await new Promise((resolve) => setTimeout(resolve, 500));
    waiting = !answered;
  }
  check('a credential call is still waiting when the window closes', waiting);
  return { results, then: 'close' };
}

const serverId = '00000000-0000-0000-0000-000000000001';
const commands = [
  { cmd: 'auth_status', args: {} },
  { cmd: 'api_request', args: { method: 'GET', path: '/v1/me', body: null, headers: null } },
  { cmd: 'launch_server', args: { serverId, locale: 'en' } },
  { cmd: 'sign_out', args: {} },
  { cmd: 'diagnostics', args: {} },
];
const started = performance.now();
const answers = await Promise.all(
  commands.map(async (message) => {
    const reply = await call(message);
    return { cmd: message.cmd, reply, ms: Math.round(performance.now() - started) };
  }),
);
for (const { cmd, reply, ms } of answers) {
  check(`${cmd} answers within ${ctx.boundMs} ms while the store cannot answer`, ms <= ctx.boundMs,
    `${ms} ms: ${JSON.stringify(reply)}`);
}
const status = answers[0].reply;
check('auth_status reports the unreadable store as a keyring error',
  status?.ok === false && status.error?.code === 'keyring', JSON.stringify(status));
const diagnostics = answers[4].reply;
check('diagnostics reports the secure store as unavailable',
  diagnostics?.ok === true && diagnostics.value.secureStoreAvailable === false, JSON.stringify(diagnostics));

if (ctx.unlockAtPrompt) {
  // Tells the runner to answer the start-up prompt (a second "rendered" event), then waits for the store.
  await probe.postMessage({ op: 'rendered' });
  let reply = null;
  await until(async () => {
    await sleep(250);
    reply = await call({ cmd: 'auth_status', args: {} });
    return reply?.ok;
  });
  check('once the user has answered the start-up prompt, the store is readable (not signed in)',
    reply?.ok === true && reply.value === false, JSON.stringify(reply));
}

// The window closes while these are still waiting on the store.
for (let i = 0; i < 4; i++) call({ cmd: 'auth_status', args: {} });
call({ cmd: 'sign_out', args: {} });
call({ cmd: 'diagnostics', args: {} });
call(commands[1]);
call(commands[2]);
return { results, then: 'close' };
