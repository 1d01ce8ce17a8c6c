// Updates in the real window: the public probe (built for the platform's public origin and update host,
// trusting the stand-in's update key) against the stand-in reached under those names over TLS. The page
// (scenarios/update.js) first lets the interface check and install by itself, then checks by hand in
// Settings, then checks and installs through the channel; from outside, this counts what reached the update
// host in each part, checks what the installer would have been started with (the probe records it before
// the Linux refusal), and that the before-exit step wrote the window-state file while the launcher still ran.
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { englishNativeErrorTexts, launcherTexts } from './launcher-texts.mjs';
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
      VELKA_PROBE_CONTEXT: JSON.stringify({
        version: release.version,
        notes: release.notes,
        texts: launcherTexts().en,
        updateFailed: englishNativeErrorTexts().update_failed,
      }),
    });
    const run = startLauncher(standIn.program, env, guardMs, launchArguments);
    let ended = null;
    run.exited.then((result) => (ended = result));
    while (!ended && !readResults(resultsFile).some((line) => line.done)) await delay(100);

    const lines = readResults(resultsFile);
    for (const line of lines) for (const check of line.results ?? []) report(name, check.name, check.ok, check.detail);
    const facts = lines.find((line) => line.facts)?.facts;

    // One start for the interface's automatic install, one for the command's.
    const installers = lines.filter((line) => line.event === 'installer');
    report(name, 'the verified package reaches the installer start with the process\'s own arguments, twice',
      installers.length === 2 && installers.every((installer) => installer.program === 'package' &&
        installer.parameters === expectedParameters && installer.packageBytes > 2),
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

    // What reached the update host in each part of the scenario, and nothing besides.
    const updateRequests = standIn.platform.log.filter((entry) => entry.path.startsWith('/velka-launcher/'));
    const counted = (from, to) => {
      const part = updateRequests.filter((entry) => entry.at >= from && entry.at <= to);
      return {
        manifests: part.filter((entry) => entry.path === '/velka-launcher/latest.json').length,
        packages: part.filter((entry) => entry.path.startsWith('/velka-launcher/artifacts/')).length,
      };
    };
    const parts = facts && {
      round: counted(0, facts.roundEndedAt),
      manual: counted(facts.manual.startedAt, facts.manual.endedAt),
      commands: counted(facts.commands.startedAt, facts.commands.endedAt),
    };
    const shown = JSON.stringify(parts);
    report(name, 'the interface\'s automatic round fetched the manifest and the package once each',
      parts?.round.manifests === 1 && parts.round.packages === 1, shown);
    report(name, 'the manual check fetched the manifest and no package', parts?.manual.manifests === 1 && parts.manual.packages === 0,
      shown);
    report(name, 'the commands: two checks fetched the manifest and one installation the package',
      parts?.commands.manifests === 2 && parts.commands.packages === 1, shown);
    report(name, 'nothing else reached the update host, and all of it over TLS on the update host',
      updateRequests.length === 6 && updateRequests.every((entry) => entry.secure && entry.headers.host === standIn.hosts[1]),
      JSON.stringify(updateRequests.map((entry) => [entry.path, entry.at, entry.secure, entry.headers.host])));
    const manifests = updateRequests.filter((entry) => entry.path === '/velka-launcher/latest.json');
    const packages = updateRequests.filter((entry) => entry.path.startsWith('/velka-launcher/artifacts/'));
    report(name, 'the updater asks with its own user agent and the accepted types',
      manifests.every((entry) => entry.headers.accept === 'application/json') &&
        packages.every((entry) => entry.headers.accept === 'application/octet-stream') &&
        updateRequests.every((entry) => /^kelu-velka-updater\//.test(entry.headers['user-agent'] ?? '')),
      JSON.stringify(updateRequests.map((entry) => [entry.headers.accept, entry.headers['user-agent']])));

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
