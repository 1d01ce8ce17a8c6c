// Updates in the real window: the public probe (built for the platform's public origin and update host,
// trusting the stand-in's update key) against the stand-in reached under those names over TLS. The page
// checks and installs through the channel (scenarios/update.js); from outside, this checks what reached the
// update host, what the installer would have been started with (the probe records it before the Linux
// refusal), and that the before-exit step wrote the window-state file while the launcher still ran.
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { startPublicStandIn } from './public-stand-in.mjs';
import { delay, launcherEnv, privateHome, probeScript, readResults, startDisplay, startLauncher } from './window-harness.mjs';

const identifier = 'com.tamrahallorine.velka.launcher';
// The launcher's own arguments: the installer must get them back, the one with a space inside quotes.
const launchArguments = ['--from-window-test', 'two words'];
const expectedParameters = '/P /UPDATE /R /ARGS --from-window-test "two words"';

export async function updateAgainstStandIn(buildDir, guardMs, report) {
  const name = 'update';
  const standIn = await startPublicStandIn(buildDir);
  const display = await startDisplay({ windowManager: true });
  const home = privateHome();
  try {
    const release = standIn.platform.state.updates.release;
    const scriptFile = path.join(home.root, 'update.js');
    const resultsFile = path.join(home.root, 'results.jsonl');
    writeFileSync(scriptFile, probeScript('update.js'));
    const env = launcherEnv(display.display, home, {
      ...standIn.env,
      LANG: 'en_US.UTF-8',
      VELKA_PROBE_SCRIPT: scriptFile,
      VELKA_PROBE_RESULTS: resultsFile,
      VELKA_PROBE_CONTEXT: JSON.stringify({ version: release.version, notes: release.notes }),
    });
    const run = startLauncher(standIn.program, env, guardMs, launchArguments);
    let ended = null;
    run.exited.then((result) => (ended = result));
    while (!ended && !readResults(resultsFile).some((line) => line.done)) await delay(100);

    const lines = readResults(resultsFile);
    for (const line of lines) for (const check of line.results ?? []) report(name, check.name, check.ok, check.detail);
    const facts = lines.find((line) => line.facts)?.facts;

    const installers = lines.filter((line) => line.event === 'installer');
    report(name, 'the verified package reaches the installer start with the process\'s own arguments',
      installers.length === 1 && installers[0].program === 'package' &&
        installers[0].parameters === expectedParameters && installers[0].packageBytes > 2,
      JSON.stringify(installers));

    // Looked at while the launcher still runs: only the before-exit step can have written it.
    const stateFile = path.join(home.env.XDG_CONFIG_HOME, identifier, '.window-state.json');
    let state = null;
    try {
      state = JSON.parse(readFileSync(stateFile, 'utf8'));
    } catch {}
    report(name, 'the before-exit step wrote the window-state file before the installer start',
      !ended && state !== null && typeof state.main?.width === 'number' && state.main.width > 0,
      existsSync(stateFile) ? readFileSync(stateFile, 'utf8') : 'no file');

    // What the scenario's own calls sent to the update host (the interface may check by itself later).
    const during = standIn.platform.log.filter((entry) =>
      entry.path.startsWith('/velka-launcher/') && facts && entry.at >= facts.startedAt && entry.at <= facts.endedAt);
    const manifests = during.filter((entry) => entry.path === '/velka-launcher/latest.json');
    const packages = during.filter((entry) => entry.path.startsWith('/velka-launcher/artifacts/'));
    report(name, 'two checks fetched the manifest and one installation the package, over TLS on the update host',
      manifests.length === 2 && packages.length === 1 &&
        during.every((entry) => entry.secure && entry.headers.host === standIn.hosts[1]),
      JSON.stringify(during.map((entry) => [entry.path, entry.secure, entry.headers.host])));
    report(name, 'the updater asks with its own user agent and the accepted types',
      manifests.every((entry) => entry.headers.accept === 'application/json') &&
        packages.every((entry) => entry.headers.accept === 'application/octet-stream') &&
        during.every((entry) => /^kelu-velka-updater\//.test(entry.headers['user-agent'] ?? '')),
      JSON.stringify(during.map((entry) => [entry.headers.accept, entry.headers['user-agent']])));

    if (!ended) {
      const close = spawnSync('wmctrl', ['-c', 'KELU Velka'], {
        env: { PATH: process.env.PATH, DISPLAY: display.display },
        encoding: 'utf8',
      });
      report(name, 'the window manager can close the window', close.status === 0, close.stderr);
    }
    const result = await run.exited;
    report(name, 'after the refused installation the launcher still ends normally with exit code 0',
      !result.timedOut && result.code === 0,
      result.timedOut ? `no exit within ${guardMs} ms` : `code ${result.code} signal ${result.signal}\n${result.stderr}`);
  } finally {
    await display.stop();
    home.remove();
    await standIn.stop();
  }
}
