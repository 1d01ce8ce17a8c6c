// Window tests that drive the real window from outside, as the desktop does: a second start of the
// launcher, and the window's size, position and maximized state across restarts. Each runs on its own
// Xvfb with a window manager (openbox; xdotool and wmctrl act for the user) and its own home, so that the
// single-instance socket (XDG_RUNTIME_DIR) and the window-state file (XDG_CONFIG_HOME) are private.
//
// What the window looks like comes from the probe's records: {"event":"window"} lines with GTK's view
// (size, frame position, maximized, iconified, active, and whether the window manager has put it on screen
// yet) whenever it changes, and {"event":"mapped"} with the size the window asked for when it first went
// on screen.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { delay, launcherEnv, privateHome, probeScript, readResults, startDisplay, startLauncher } from './window-harness.mjs';

const identifier = 'com.tamrahallorine.velka.launcher';
const title = 'KELU Velka';
// How long a test waits for the window manager or the launcher to react before it reports a failure: as
// long as the session's starts may run (their guard), however long a busy machine takes to get there.
let reactionMs = 90_000;

function x11(display, program, ...args) {
  return spawnSync(program, args, { env: { PATH: process.env.PATH, DISPLAY: display.display }, encoding: 'utf8' });
}

// The launcher's visible top-level windows, by X window id.
function visibleWindows(display) {
  return x11(display, 'xdotool', 'search', '--onlyvisible', '--name', `^${title}$`).stdout.split('\n').filter(Boolean);
}

// The client area as the X server sees it: {x, y, width, height}.
function x11Geometry(display, id) {
  const text = x11(display, 'xdotool', 'getwindowgeometry', id).stdout;
  const position = /Position: (-?\d+),(-?\d+)/.exec(text);
  const size = /Geometry: (\d+)x(\d+)/.exec(text);
  if (!position || !size) return null;
  return { x: Number(position[1]), y: Number(position[2]), width: Number(size[1]), height: Number(size[2]) };
}

async function until(predicate, limitMs = reactionMs) {
  const end = Date.now() + limitMs;
  while (Date.now() < end) {
    if (await predicate()) return true;
    await delay(50);
  }
  return Boolean(await predicate());
}

const lastWindow = (file) => readResults(file).filter((line) => line.event === 'window').at(-1) ?? null;
const sameBox = (a, b) => a && b && a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
const box = (w) => (w ? `${w.width}x${w.height} at ${w.x},${w.y}` : 'nothing');

// One desktop session: a display with its window manager, and the homes of the launcher starts of one
// test (a start in another home is another user's launcher, an instance of its own).
async function session(program, guardMs) {
  reactionMs = guardMs;
  const display = await startDisplay({ windowManager: true });
  const homes = [];
  const newHome = () => {
    const home = privateHome();
    writeFileSync(path.join(home.root, 'hold.js'), probeScript('hold.js'));
    homes.push(home);
    return home;
  };
  const home = newHome();
  let starts = 0;
  return {
    display,
    home,
    newHome,
    stateFile: path.join(home.env.XDG_CONFIG_HOME, identifier, '.window-state.json'),
    // Starts the launcher; `rendered()` once the page has rendered and the probe has written the page's
    // checks (a moment after the render itself), `exited` when the process has ended.
    start(inHome = home) {
      const results = path.join(inHome.root, `start-${++starts}.jsonl`);
      const env = launcherEnv(display.display, inHome, {
        VELKA_PROBE_SCRIPT: path.join(inHome.root, 'hold.js'),
        VELKA_PROBE_RESULTS: results,
      });
      const run = startLauncher(program, env, guardMs);
      let ended = false;
      run.exited.then(() => (ended = true));
      return {
        results,
        exited: run.exited,
        rendered: () => until(() => {
          const lines = readResults(results);
          return ended || (lines.some((line) => line.event === 'rendered') && lines.some((line) => line.results));
        }),
        window: () => lastWindow(results),
      };
    },
    // Closes the window the way a user does and reports how the process ended.
    async close(launcher, id, report, what) {
      x11(display, 'wmctrl', '-i', '-c', id);
      const result = await launcher.exited;
      report(`closing the window ${what} ends the process with exit code 0`, !result.timedOut && result.code === 0,
        `code ${result.code} signal ${result.signal}${result.timedOut ? ' (guard time)' : ''}\n${result.stderr}`);
    },
    async end() {
      await display.stop();
      for (const each of homes) each.remove();
    },
  };
}

function reportChecks(report, file) {
  for (const line of readResults(file)) for (const check of line.results ?? []) report(check.name, check.ok, check.detail);
}

// A second start hands over to the running launcher and ends before it has a window; the running window
// comes back unminimized (minimized first) and takes the focus (from another user's launcher window).
export async function secondStart(program, guardMs, reportAs) {
  const report = (name, ok, detail) => reportAs('second start', name, ok, detail);
  const desk = await session(program, guardMs);
  // Starts the launcher again in the first one's home and checks that it only handed over.
  const handOver = async (when) => {
    const again = desk.start();
    const result = await again.exited;
    const windowEvents = readResults(again.results).filter((line) => ['created', 'mapped', 'window'].includes(line.event));
    report(`a second start ${when} ends with exit code 0 and creates no window`,
      !result.timedOut && result.code === 0 && windowEvents.length === 0,
      `code ${result.code} signal ${result.signal} ${JSON.stringify(windowEvents)}\n${result.stderr}`);
  };
  try {
    const first = desk.start();
    await first.rendered();
    reportChecks(report, first.results);
    const [id] = visibleWindows(desk.display);
    x11(desk.display, 'xdotool', 'windowminimize', id);
    report('the window manager minimizes the window', await until(() => first.window()?.iconified === true),
      JSON.stringify(first.window()));

    await handOver('while the window is minimized');
    const back = await until(() => first.window()?.iconified === false && first.window()?.active === true);
    report('the running window is unminimized and focused', back, JSON.stringify(first.window()));
    const visible = visibleWindows(desk.display);
    const active = x11(desk.display, 'xdotool', 'getactivewindow').stdout.trim();
    report('one launcher window is on screen, and it has the focus', visible.length === 1 && visible[0] === id && active === id,
      `visible ${visible.join(' ')}, active ${active}, first ${id}`);

    // The window manager gives the focus back with the window itself; a window that is not minimized shows
    // that the launcher asks for the focus on its own.
    const other = desk.start(desk.newHome());
    await other.rendered();
    const [otherId] = visibleWindows(desk.display).filter((each) => each !== id);
    report('another launcher window takes the focus',
      await until(() => other.window()?.active === true && first.window()?.active === false),
      `${JSON.stringify(first.window())} ${JSON.stringify(other.window())}`);
    await handOver('while another window has the focus');
    report('the running window takes the focus back',
      await until(() => first.window()?.active === true && other.window()?.active === false),
      `${JSON.stringify(first.window())} ${JSON.stringify(other.window())}`);

    await desk.close(other, otherId, report, 'of the other launcher');
    await desk.close(first, id, report, 'of the first start');
  } finally {
    await desk.end();
  }
}

// Move, resize, close, restart: the window first appears with the same size and position; maximize,
// close, restart: maximized, and unmaximizing returns to the last normal size and position.
export async function windowStateRoundTrip(program, guardMs, reportAs) {
  const report = (name, ok, detail) => reportAs('window state', name, ok, detail);
  const desk = await session(program, guardMs);
  try {
    // 1. A first start (no state file yet): the user moves and resizes the window, then closes it.
    const first = desk.start();
    await first.rendered();
    reportChecks(report, first.results);
    const [id] = visibleWindows(desk.display);
    const opened = first.window();
    x11(desk.display, 'xdotool', 'windowmove', id, '130', '90');
    x11(desk.display, 'xdotool', 'windowsize', id, '1000', '680');
    const settled = await until(() => {
      const now = first.window();
      return now?.width === 1000 && now.height === 680 && (now.x !== opened?.x || now.y !== opened?.y);
    });
    const normal = first.window();
    const normalOnScreen = x11Geometry(desk.display, id);
    const checkMaximizedRecord = (when) => {
      const saved = existsSync(desk.stateFile) ? JSON.parse(readFileSync(desk.stateFile, 'utf8')).main : null;
      report(`the state file ${when} holds the maximized state, the normal size and the position to return to`,
        saved?.maximized === true && saved.prev_x === normal.x && saved.prev_y === normal.y &&
          saved.width === normal.width && saved.height === normal.height,
        JSON.stringify(saved));
    };
    report('the window manager moves and resizes the window', settled, `${box(opened)} -> ${box(normal)}`);
    await desk.close(first, id, report, 'after moving it');
    const saved = existsSync(desk.stateFile) ? JSON.parse(readFileSync(desk.stateFile, 'utf8')).main : null;
    report('the state file holds the last size and position',
      saved && saved.width === normal.width && saved.height === normal.height && saved.x === normal.x && saved.y === normal.y,
      JSON.stringify(saved));

    // 2. A restart opens there; the user maximizes the window and closes it.
    const second = desk.start();
    await second.rendered();
    reportChecks(report, second.results);
    const [id2] = visibleWindows(desk.display);
    const firstShown = (launcher) => readResults(launcher.results).find((line) => line.event === 'mapped');
    // Before the window manager has put the window on screen, its position is that of a window nobody sees.
    const firstSeen = readResults(second.results).find((line) => line.event === 'window' && line.onScreen);
    report('a restart first shows the window with the restored size and position (no jump after it appears)',
      firstShown(second)?.width === normal.width && firstShown(second)?.height === normal.height &&
        sameBox(firstSeen, normal),
      `asked for ${firstShown(second)?.width}x${firstShown(second)?.height}, first seen ${box(firstSeen)}, expected ${box(normal)}\n` +
        readResults(second.results).filter((line) => ['window', 'mapped'].includes(line.event)).slice(0, 8)
          .map((line) => JSON.stringify(line)).join('\n'));
    report('a restart restores the size and frame position',
      await until(() => sameBox(second.window(), normal)), `${box(second.window())}, expected ${box(normal)}`);
    const restoredOnScreen = x11Geometry(desk.display, id2);
    report('the client area is where it was on screen', sameBox(restoredOnScreen, normalOnScreen),
      `${box(restoredOnScreen)}, expected ${box(normalOnScreen)}`);
    x11(desk.display, 'wmctrl', '-i', '-r', id2, '-b', 'add,maximized_vert,maximized_horz');
    report('the window manager maximizes the window', await until(() => second.window()?.maximized === true),
      JSON.stringify(second.window()));
    await desk.close(second, id2, report, 'while maximized');
    checkMaximizedRecord('after maximizing');

    // 3. A restart opens maximized; closed at once, it keeps the normal position to return to; the next
    // restart opens maximized again, and unmaximizing returns to the normal size and position.
    const third = desk.start();
    await third.rendered();
    reportChecks(report, third.results);
    const [id3] = visibleWindows(desk.display);
    report('a restart after closing maximized opens maximized', await until(() => third.window()?.maximized === true),
      JSON.stringify(third.window()));
    await desk.close(third, id3, report, 'after the restart');
    checkMaximizedRecord('after a restart that opened maximized');

    const fourth = desk.start();
    await fourth.rendered();
    reportChecks(report, fourth.results);
    const [id4] = visibleWindows(desk.display);
    report('the window first appears with its normal size, asking to be maximized',
      firstShown(fourth)?.width === normal.width && firstShown(fourth)?.height === normal.height,
      JSON.stringify(firstShown(fourth)));
    report('a second restart opens maximized again', await until(() => fourth.window()?.maximized === true),
      JSON.stringify(fourth.window()));
    x11(desk.display, 'wmctrl', '-i', '-r', id4, '-b', 'remove,maximized_vert,maximized_horz');
    report('unmaximizing returns to the last normal size and position',
      await until(() => fourth.window()?.maximized === false && sameBox(fourth.window(), normal)),
      `${box(fourth.window())}, expected ${box(normal)}`);
    await desk.close(fourth, id4, report, 'after unmaximizing');
  } finally {
    await desk.end();
  }
}

// A state file that asks for a window far larger than the screen (a damaged or hand-edited file): the
// window opens no larger than the screen's work area, the page renders, and the next exit writes a size
// that fits.
export async function hugeSavedSize(program, guardMs, reportAs) {
  const report = (name, ok, detail) => reportAs('huge saved size', name, ok, detail);
  const desk = await session(program, guardMs);
  try {
    mkdirSync(path.dirname(desk.stateFile), { recursive: true });
    writeFileSync(desk.stateFile, JSON.stringify({
      main: { width: 100000, height: 100000, x: 0, y: 0, prev_x: 0, prev_y: 0, maximized: false, visible: true,
        decorated: true, fullscreen: false },
    }));
    const launcher = desk.start();
    // A window whose surface cannot be made never draws: give the page a fair time, not the guard time.
    const rendered = await until(() => readResults(launcher.results).some((line) => line.event === 'rendered'));
    report('the page renders', rendered, '');
    const shown = readResults(launcher.results).find((line) => line.event === 'mapped');
    report('the window first asks for no more than the screen (1280 x 800)',
      shown && shown.width <= 1280 && shown.height <= 800, JSON.stringify(shown));
    const [id] = visibleWindows(desk.display);
    if (id) await desk.close(launcher, id, report, 'with the clamped size');
    else report('the window is on screen', false, 'no visible window');
    const saved = existsSync(desk.stateFile) ? JSON.parse(readFileSync(desk.stateFile, 'utf8')).main : null;
    report('the state file then holds a size that fits the screen',
      saved && saved.width <= 1280 && saved.height <= 800, JSON.stringify(saved));
  } finally {
    await desk.end();
  }
}

// A state file that collected thousands of window labels, written compactly (by another program, or an
// older launcher) just under the 1 MiB a start reads: written back as the launcher lays a file out, all of
// it would be far over that, and the next start would find no saved size at all. The launcher keeps its
// own window's record and as many others as fit; the next start reads the file and applies the size.
export async function manyWindowLabels(program, guardMs, reportAs) {
  const report = (name, ok, detail) => reportAs('many window labels', name, ok, detail);
  const readLimit = 1024 * 1024;
  const labels = 7_001;
  const desk = await session(program, guardMs);
  try {
    const record = (width, height, x, y) => ({ width, height, x, y, prev_x: x, prev_y: y, maximized: false,
      visible: true, decorated: true, fullscreen: false });
    const states = {};
    for (let i = 0; i < labels; i++) states[i === 3_000 ? 'main' : `window-${i}`] = record(1, 1, 0, 0);
    states.main = record(1000, 680, 130, 90);
    const compact = JSON.stringify(states);
    mkdirSync(path.dirname(desk.stateFile), { recursive: true });
    writeFileSync(desk.stateFile, compact);
    report('the prepared file is readable by a start, and would not be laid out as the launcher writes',
      compact.length <= readLimit && JSON.stringify(states, null, 2).length > readLimit, `${compact.length} bytes`);

    const first = desk.start();
    await first.rendered();
    reportChecks(report, first.results);
    const shown = (launcher) => readResults(launcher.results).find((line) => line.event === 'mapped');
    report('the first start applies the saved size', shown(first)?.width === 1000 && shown(first)?.height === 680,
      JSON.stringify(shown(first)));
    const [id] = visibleWindows(desk.display);
    // A size of this run's own, so that the next start shows which file it read.
    x11(desk.display, 'xdotool', 'windowsize', id, '1040', '700');
    report('the window manager resizes the window',
      await until(() => first.window()?.width === 1040 && first.window()?.height === 700), JSON.stringify(first.window()));
    await desk.close(first, id, report, 'after resizing it');

    const written = existsSync(desk.stateFile) ? readFileSync(desk.stateFile, 'utf8') : '';
    let parsed = null;
    try {
      parsed = JSON.parse(written);
    } catch {
      parsed = null;
    }
    const kept = parsed ? Object.keys(parsed) : [];
    report('the written file stays within what a start reads', Buffer.byteLength(written) <= readLimit,
      `${Buffer.byteLength(written)} bytes`);
    report('it keeps the window\'s record with its last size, and as many others as fit',
      parsed?.main?.width === 1040 && parsed.main.height === 700 && kept.length > 1 && kept.length < labels,
      `${kept.length} labels, main ${JSON.stringify(parsed?.main)}`);
    report('the labels let go are the oldest', kept.includes(`window-${labels - 1}`) && !kept.includes('window-0'),
      `first kept ${kept[0]}, last kept ${kept.at(-1)}`);

    const second = desk.start();
    await second.rendered();
    reportChecks(report, second.results);
    report('the next start reads it: the window opens with the size of the last run',
      shown(second)?.width === 1040 && shown(second)?.height === 700, JSON.stringify(shown(second)));
    const [id2] = visibleWindows(desk.display);
    if (id2) await desk.close(second, id2, report, 'of the next start');
    else report('the window of the next start is on screen', false, 'no visible window');
  } finally {
    await desk.end();
  }
}
