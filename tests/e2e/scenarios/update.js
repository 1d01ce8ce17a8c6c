// Updates in the real window of the public probe, against the stand-in's signed manifest, in three parts
// that follow one another, so that the interface's own updater and the scenario's commands never overlap:
//   1. the interface by itself: 5 s after start it checks, shows the update card in the sidebar and
//      installs the newer release without a click; on Linux the installer's start is refused, and the
//      card shows the refusal;
//   2. Settings: the updates card shows the release and the refusal, and a manual check finds the same
//      release again without installing it;
//   3. the commands through the channel: check_update finds the release, install_update downloads and
//      verifies it and answers "update_failed" (the installer cannot start on Linux), a later check offers
//      it again. The interface stays idle meanwhile: its next automatic check is 15 minutes away.
// The runner counts what reached the update host in each part (facts).
// context: {version, notes} of the stand-in's release, `texts` (the interface's English texts by key) and
// `updateFailed` (its text for the refusal).
const ctx = JSON.parse(context);
const probe = window.webkit.messageHandlers.velkaProbe;
const results = [];
const check = (name, ok, detail = '') => results.push({ name, ok: Boolean(ok), detail: String(detail) });
const text = (key, values = {}) => ctx.texts[key].replace(/\{(\w+)\}/g, (_, name) => values[name]);

//INCLUDE render.js
//INCLUDE channel.js
//INCLUDE until.js

const buttonNamed = (root, name) => [...(root?.querySelectorAll('button') ?? [])].find((b) => b.textContent.trim() === name);
const card = () => document.querySelector('.side-update');
const updatesCard = () =>
  [...document.querySelectorAll('.settings-card')].find((c) => c.querySelector('h2')?.textContent.trim() === text('settings.updates'));

// Whether `find` has held at any moment since the watch began: a mutation observer sees every rendered
// state, also one that lasts shorter than a poll.
function watch(find) {
  let held = Boolean(find());
  const observer = new MutationObserver(() => (held ||= Boolean(find())));
  observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  return {
    held: () => held || Boolean(find()),
    stop() {
      observer.disconnect();
      return this.held();
    },
  };
}

check('the embedded page renders into #root', await waitForFirstRender(probe), firstRenderStall);

// 1. The interface's own round, watched from the main layout without an account.
const installingWatch = watch(() => document.querySelector('.side-update-button[aria-busy=true]'));
const guest = await until(() => buttonNamed(document, text('welcome.guest')));
check('the gate offers to continue without an account', guest, document.body.innerText.slice(0, 200));
guest?.click();
check('the main layout opens without an account', await until(() => document.querySelector('.side-foot')),
  document.body.innerText.slice(0, 200));
const shown = await until(() => card()?.querySelector('strong')?.textContent);
check('the automatic check puts the update card into the sidebar', shown === text('update.available', { version: ctx.version }),
  shown);
const refusal = await until(() => card()?.querySelector('.side-update-error')?.textContent);
check('the card showed the automatic install running, without a click', installingWatch.stop());
check('the card shows the refusal of the installation', refusal === ctx.updateFailed, refusal);
const roundEndedAt = Date.now();

// 2. Settings: what the updater holds, and a manual check.
buttonNamed(document.querySelector('nav.kv-tabs'), text('nav.settings'))?.click();
const updates = await until(updatesCard);
const notices = () => [...(updates?.querySelectorAll('.kv-notice') ?? [])].map((notice) => notice.textContent.trim());
const offered = text('settings.updateAvailable', { version: ctx.version });
check('the updates card offers the release and shows the refusal',
  notices().some((notice) => notice.startsWith(offered)) && notices().includes(ctx.updateFailed), JSON.stringify(notices()));
const checkButton = buttonNamed(updates, text('settings.checkUpdates'));
const manualStartedAt = Date.now();
const checkingWatch = watch(() => checkButton?.getAttribute('aria-busy') === 'true');
const installAgainWatch = watch(() => document.querySelector('.side-update-button[aria-busy=true]'));
checkButton?.click();
const settled = await until(() => checkingWatch.held() && checkButton.getAttribute('aria-busy') !== 'true');
checkingWatch.stop();
check('a manual check runs and ends', settled);
check('the manual check finds the same release', notices().some((notice) => notice.startsWith(offered)) &&
  card()?.querySelector('strong')?.textContent === text('update.available', { version: ctx.version }), JSON.stringify(notices()));
check('the release is not installed again: nothing installed during the check and the refusal stays',
  !installAgainWatch.stop() && card()?.querySelector('.side-update-error')?.textContent === ctx.updateFailed,
  card()?.innerHTML);
const manualEndedAt = Date.now();

// 3. The commands.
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

return {
  results,
  then: 'wait',
  facts: { roundEndedAt, manual: { startedAt: manualStartedAt, endedAt: manualEndedAt }, commands: { startedAt, endedAt: Date.now() } },
};
