// Updates in the real window of the public probe, against the stand-in's signed manifest: check_update
// finds the newer release, install_update downloads and verifies it, and on Linux the installer's start is
// refused, so the command answers "update_failed" and the launcher keeps running. The release stays
// offered (a later check finds it again), and nothing is downloaded a second time unless asked.
// context: {version, notes} of the stand-in's release.
const ctx = JSON.parse(context);
const probe = window.webkit.messageHandlers.velkaProbe;
const results = [];
const check = (name, ok, detail = '') => results.push({ name, ok: Boolean(ok), detail: String(detail) });

//INCLUDE render.js
//INCLUDE channel.js

check('the embedded page renders into #root', await waitForFirstRender(probe));
const startedAt = Date.now();

const info = await call({ cmd: 'app_info', args: {} });
check('the build is configured for the public origin', info?.ok === true &&
  info.value.apiUrl === 'https://kelu-velka.gg' && info.value.configError === null, JSON.stringify(info));

const found = await call({ cmd: 'check_update', args: {} });
check('check_update finds the stand-in\'s newer signed release',
  found?.ok === true && JSON.stringify(found.value) ===
    JSON.stringify({ configured: true, available: true, version: ctx.version, notes: ctx.notes }),
  JSON.stringify(found));

const installed = await call({ cmd: 'install_update', args: {} });
check('install_update answers update_failed: the installer cannot start on Linux',
  installed?.ok === false && installed.error?.code === 'update_failed' &&
    typeof installed.error.message === 'string' && installed.error.message.length > 0,
  JSON.stringify(installed));

const again = await call({ cmd: 'check_update', args: {} });
check('a later check offers the same release again', again?.ok === true && again.value.available === true &&
  again.value.version === ctx.version, JSON.stringify(again));

const diagnostics = await call({ cmd: 'diagnostics', args: {} });
check('diagnostics reports updates as configured and the API reachable over TLS',
  diagnostics?.ok === true && diagnostics.value.updatesConfigured === true && diagnostics.value.apiReachable === true,
  JSON.stringify(diagnostics));

return { results, then: 'wait', facts: { startedAt, endedAt: Date.now() } };
