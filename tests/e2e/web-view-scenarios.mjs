// Window tests of what the web view itself does under a hostile page: the page opens no connection of its
// own (preconnect hints, a refused link), open_checkout hands the opener nothing that only looks like the
// web base, and a web process that ends under the interface costs a reload, up to a budget, after which
// the window says so in a native message, shows nothing of the dead interface, and the launcher keeps
// running.
import net from 'node:net';
import { readFileSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { installOpener } from './road-kit.mjs';
import {
  delay,
  exitDetail,
  here,
  launcherEnv,
  privateHome,
  probeScript,
  processes,
  readResults,
  startDisplay,
  startLauncher,
} from './window-harness.mjs';

// The listeners the page is tempted to connect to, one per way it might.
const connectionTargets = ['preconnect-http', 'preconnect-https', 'frame-http', 'markup-http', 'markup-https',
  'refused-click', 'refused-blank-click', 'refused-location'];
// How long the page waits after its last attempt: a connection the hints made came within 6-200 ms.
const settleMs = 2000;
// The reload budget of the main window: this many reloads in any stretch of this many milliseconds.
const budget = { reloads: 3, withinMs: 60_000 };
// Ends of the web process the test causes at most, looking for more than the budget within its stretch.
const maxEnds = 8;

// A loopback listener that counts the TCP connections it accepts (and closes them).
async function connectionCounter() {
  let accepted = 0;
  const server = net.createServer((socket) => {
    accepted++;
    socket.destroy();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { port: server.address().port, accepted: () => accepted, close: () => new Promise((resolve) => server.close(resolve)) };
}

// The text of the main window's message, as the launcher's source writes it.
function interfaceKeepsFailingText() {
  const source = readFileSync(path.join(here, '../../src/app/main_window_texts.hpp'), 'utf8');
  const body = /kInterfaceKeepsFailing =([^;]*);/.exec(source)?.[1] ?? '';
  return [...body.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map(([, part]) => part).join('');
}

// The main window's background colour, as the launcher's source writes it ("#rrggbb").
function windowBackground() {
  const source = readFileSync(path.join(here, '../../src/shell/app_context.cpp'), 'utf8');
  return /background_color = "(#[0-9a-fA-F]{6})"/.exec(source)?.[1].toLowerCase() ?? '';
}

// The colours of a window's picture, as the X server has it: {count, first} (first as "#rrggbb").
function windowColours(display, xid) {
  const env = { PATH: process.env.PATH, DISPLAY: display };
  const picture = spawnSync('import', ['-window', String(xid), 'png:-'], { env, maxBuffer: 64 << 20 });
  if (picture.status !== 0) return { count: 0, first: '', error: String(picture.stderr) };
  const facts = spawnSync('convert', ['png:-', '-format', '%k %[hex:p{0,0}]', 'info:-'],
    { env, input: picture.stdout, encoding: 'utf8' });
  const [count, first] = facts.stdout.trim().split(' ');
  return { count: Number(count), first: `#${(first ?? '').slice(0, 6).toLowerCase()}`, error: facts.stderr };
}

async function untilTrue(found, ended, ms) {
  const end = Date.now() + ms;
  while (!ended() && Date.now() < end) {
    const value = found();
    if (value) return value;
    await delay(100);
  }
  return found();
}

export async function noConnectionOfItsOwn(probe, guardMs, report) {
  const scenario = 'no connection of its own';
  const counters = Object.fromEntries(await Promise.all(connectionTargets.map(async (name) => [name, await connectionCounter()])));
  const display = await startDisplay();
  const home = privateHome();
  try {
    const opened = installOpener(home, ['http', 'https', 'blob', 'data', 'ftp']);
    const scriptFile = path.join(home.root, 'probe.js');
    const resultsFile = path.join(home.root, 'results.jsonl');
    writeFileSync(scriptFile, probeScript('connections.js'));
    const ports = Object.fromEntries(Object.entries(counters).map(([name, counter]) => [name, counter.port]));
    const env = launcherEnv(display.display, home, {
      LANG: 'en_US.UTF-8',
      VELKA_PROBE_SCRIPT: scriptFile,
      VELKA_PROBE_RESULTS: resultsFile,
      VELKA_PROBE_CONTEXT: JSON.stringify({ ports, settleMs }),
    });
    const result = await startLauncher(probe, env, guardMs).exited;
    for (const line of readResults(resultsFile)) {
      for (const check of line.results ?? []) report(scenario, check.name, check.ok, check.detail);
    }
    for (const [name, counter] of Object.entries(counters)) {
      report(scenario, `no connection reaches the ${name} listener`, counter.accepted() === 0,
        `${counter.accepted()} accepted`);
    }
    // The opener ran, in the launcher's process group, before the group was emptied.
    const urls = opened();
    report(scenario, 'the opener got the web base\'s page and nothing else',
      urls.length === 1 && urls[0].endsWith('/checkout/velka-test'), JSON.stringify(urls));
    report(scenario, 'the window closes and the process ends with exit code 0', !result.timedOut && result.code === 0,
      exitDetail(result, guardMs, resultsFile));
  } finally {
    await display.stop();
    home.remove();
    await Promise.all(Object.values(counters).map((counter) => counter.close()));
  }
}

// The web processes the launcher started (WebKit starts them as its own children).
function webProcesses(launcherPid) {
  return processes()
    .filter(({ name, ppid }) => ppid === launcherPid && name.startsWith('WebKitWebProces'))
    .map(({ pid }) => pid);
}

export async function webProcessRecovery(probe, guardMs, report) {
  const scenario = 'web process ends';
  const display = await startDisplay({ windowManager: true });
  const home = privateHome();
  try {
    const scriptFile = path.join(home.root, 'probe.js');
    const resultsFile = path.join(home.root, 'results.jsonl');
    writeFileSync(scriptFile, probeScript('web-process.js'));
    const env = launcherEnv(display.display, home, {
      LANG: 'en_US.UTF-8',
      VELKA_PROBE_SCRIPT: scriptFile,
      VELKA_PROBE_RESULTS: resultsFile,
      VELKA_PROBE_CONTEXT: JSON.stringify({ locale: 'es', depth: 30_000 }),
    });
    const run = startLauncher(probe, env, guardMs);
    let exited = false;
    run.exited.then(() => (exited = true));
    const lines = () => readResults(resultsFile);
    const ends = () => lines().filter((line) => line.event === 'web-process-terminated');
    const comebacks = () => lines().filter((line) => line.phase === 'reloaded' && line.results);
    const dialog = () => lines().find((line) => line.event === 'message-dialog');
    // Time enough for one start of the interface under load, and far less than the runner's guard.
    const stepMs = Math.min(60_000, guardMs / 4);

    // The page's own message ends its first web process; each later one the test kills. After each end the
    // interface is back, or, once the ends within the budget's stretch outnumber it, the message is shown.
    let kills = 0;
    const killed = [];
    for (;;) {
      const expected = kills + 1;
      if (!(await untilTrue(() => ends().length >= expected, () => exited, stepMs))) break;
      const back = await untilTrue(() => comebacks().length >= expected || dialog(), () => exited, stepMs);
      if (!back || dialog() || expected >= maxEnds) break;
      const pids = webProcesses(run.child.pid);
      if (pids.length === 0) break;
      for (const pid of pids) process.kill(pid, 'SIGKILL');
      killed.push(pids.length);
      kills++;
    }

    const endLines = ends();
    const shown = dialog();
    report(scenario, 'a message nested 30,000 deep ends the web process', endLines[0]?.reason === 'crashed',
      JSON.stringify(endLines[0] ?? 'no end'));
    // The test ends no web process once the message is up: the last end is the one that brought it, and
    // the ends in the budget's stretch before it had all been paid with a reload.
    const lastStretch = endLines.filter((line) => line.epochMs > endLines.at(-1).epochMs - budget.withinMs);
    report(scenario, `after each end the interface is back, until more than ${budget.reloads} ends come within ${budget.withinMs / 1000} s`,
      comebacks().length === endLines.length - 1 && comebacks().length >= budget.reloads,
      `${endLines.length} ends, ${comebacks().length} comebacks, web processes killed per round ${JSON.stringify(killed)}, message ${shown ? 'shown' : 'not shown'}`);
    comebacks().forEach((line, i) => {
      for (const check of line.results ?? []) report(scenario, `after end ${i + 1}: ${check.name}`, check.ok, check.detail);
    });
    report(scenario, 'the native message is shown on the main window once the budget is spent',
      shown !== undefined && lastStretch.length === budget.reloads + 1 && shown.transientFor === 'KELU Velka',
      JSON.stringify(shown ?? `${endLines.length} ends`));
    report(scenario, 'the message says that the interface keeps failing', shown?.text === interfaceKeepsFailingText(),
      shown?.text ?? '');
    const loadsAfter = shown ? lines().filter((line) => line.event === 'load' && line.epochMs > shown.epochMs).length : 0;
    report(scenario, 'no reload after the message', loadsAfter === 0, `${loadsAfter} load steps`);

    // Under Xvfb a dead view paints the background alone as well, so the window's picture cannot tell that
    // the view was hidden: the view's own state, as the probe records it with the window's, does.
    const viewStates = (from) => from.filter((line) => line.event === 'window' && 'viewVisible' in line)
      .map(({ viewVisible, viewMapped }) => ({ viewVisible, viewMapped }));
    const beforeMessage = () => lines().slice(0, lines().findIndex((line) => line.event === 'message-dialog'));
    report(scenario, 'the view is shown and on screen while the interface runs',
      viewStates(beforeMessage()).some((state) => state.viewVisible && state.viewMapped),
      JSON.stringify(viewStates(beforeMessage()).at(-1) ?? 'no view state'));
    if (shown) {
      const hidden = () => {
        const state = viewStates(lines()).at(-1);
        return state && !state.viewVisible && !state.viewMapped ? state : null;
      };
      const seen = (await untilTrue(hidden, () => exited, stepMs)) ?? viewStates(lines()).at(-1);
      report(scenario, 'the view is hidden once the budget is spent',
        seen?.viewVisible === false && seen?.viewMapped === false, JSON.stringify(seen ?? 'no view state'));
    }

    // The user closes the message, then the empty window: the launcher ends as usual.
    const x11 = (program, ...args) => spawnSync(program, args, { env: { PATH: process.env.PATH, DISPLAY: display.display }, encoding: 'utf8' });
    if (shown && !exited) {
      const closeMessage = x11('wmctrl', '-i', '-c', String(shown.xid));
      report(scenario, 'the window manager can close the message', closeMessage.status === 0, closeMessage.stderr);
    }
    // With the message gone, the window shows nothing of the dead interface: its background alone, and a
    // click where the interface's first button was starts nothing.
    const mainXid = x11('xdotool', 'search', '--name', '^KELU Velka$').stdout.split('\n').find(Boolean) ?? '';
    if (shown && !exited && mainXid) {
      const background = windowBackground();
      const plain = () => {
        const colours = windowColours(display.display, mainXid);
        return colours.count === 1 && colours.first === background ? colours : null;
      };
      // The window repaints the place the message covered once the window manager has taken it away.
      const seen = (await untilTrue(plain, () => exited, stepMs)) ?? windowColours(display.display, mainXid);
      report(scenario, `the window shows its background ${background} alone once the budget is spent`,
        seen.count === 1 && seen.first === background, JSON.stringify(seen));
      const button = comebacks().at(-1)?.facts?.button;
      const before = lines().length;
      const clicked = button ? x11('xdotool', 'mousemove', '--window', mainXid, String(button.x), String(button.y), 'click', '1') : null;
      await delay(1500);
      const after = lines().slice(before).filter((line) => line.event !== 'window');
      const still = windowColours(display.display, mainXid);
      report(scenario, 'a click where the interface\'s button was starts nothing and leaves the window plain',
        clicked?.status === 0 && after.length === 0 && webProcesses(run.child.pid).length === 0 &&
          still.count === 1 && still.first === background,
        `button ${JSON.stringify(button)}, ${after.length} records after it ${JSON.stringify(after)}, picture ${JSON.stringify(still)}`);
    }
    if (!exited) x11('wmctrl', '-c', 'KELU Velka');
    const result = await run.exited;
    report(scenario, 'the launcher keeps running and ends with exit code 0 when its window closes',
      !result.timedOut && result.code === 0, exitDetail(result, guardMs, resultsFile));
  } finally {
    await display.stop();
    home.remove();
  }
}
