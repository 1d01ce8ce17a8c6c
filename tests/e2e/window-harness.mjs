// What the window tests and the start-up benchmark share: a private X server, a private home for the
// launcher, and running one launcher process in its own process group with a guard time.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const here = path.dirname(fileURLToPath(import.meta.url));

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Starts a helper that the kernel ends (SIGKILL) when this test process dies, however it dies: setpriv
// sets the parent-death signal and then becomes the program, under the same process id.
function spawnTied(program, args, options) {
  return spawn('setpriv', ['--pdeathsig', 'KILL', '--', program, ...args], options);
}

// Xvfb on a display it picks itself (-displayfd), optionally with a window manager (needed to close a
// window the way a user does) and a screen of another size.
export async function startDisplay({ windowManager = false, screen = '1280x800' } = {}) {
  const xvfb = spawnTied('Xvfb', ['-displayfd', '3', '-screen', '0', `${screen}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    detached: true,
  });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  let wm = null;
  if (windowManager) {
    wm = spawnTied('openbox', ['--sm-disable'], { stdio: 'ignore', detached: true, env: { ...process.env, DISPLAY: display } });
  }
  return {
    display,
    async stop() {
      for (const child of [wm, xvfb]) {
        if (child && child.exitCode === null) await killGroup(child.pid);
      }
    },
  };
}

// A fresh HOME and XDG folders, so that the launcher's web data and any handler lookups stay private.
export function privateHome() {
  const root = mkdtempSync(path.join(tmpdir(), 'velka-window-'));
  const dirs = { HOME: 'home', XDG_DATA_HOME: 'data', XDG_CACHE_HOME: 'cache', XDG_CONFIG_HOME: 'config', XDG_RUNTIME_DIR: 'run' };
  const env = {};
  for (const [name, dir] of Object.entries(dirs)) {
    const full = path.join(root, dir);
    mkdirSync(full, { mode: 0o700 });
    env[name] = full;
  }
  return { root, env, remove: () => rmSync(root, { recursive: true, force: true }) };
}

// The environment of a launcher run: nothing of the caller's locale or session leaks in. Sanitizer
// settings do (a sanitized build's suppressions, scripts/suites/32-sanitizers), and so does GLib's slice
// setting the leak check needs (every allocation through malloc).
export function launcherEnv(display, home, extra = {}) {
  const env = { PATH: process.env.PATH, DISPLAY: display, ...home.env, ...extra };
  for (const name of ['ASAN_OPTIONS', 'LSAN_OPTIONS', 'UBSAN_OPTIONS', 'G_SLICE']) {
    if (process.env[name] !== undefined) env[name] = process.env[name];
  }
  return env;
}

export function groupAlive(pgid) {
  try {
    process.kill(-pgid, 0);
    return true;
  } catch {
    return false;
  }
}

// Asks the group to end, then insists; returns once no process of the group is left.
export async function killGroup(pgid) {
  for (const signal of ['SIGTERM', 'SIGKILL']) {
    try {
      process.kill(-pgid, signal);
    } catch {
      return;
    }
    for (let i = 0; i < 40 && groupAlive(pgid); i++) await delay(50);
    if (!groupAlive(pgid)) return;
  }
}

// The end of a start's waits, in epoch ms: the probe's page waits for each state until then, however long
// a busy machine takes, and still has the rest of the guard time to write its checks and close.
export function startDeadline(guardMs, startedAt = Date.now()) {
  return startedAt + guardMs - Math.min(30_000, guardMs / 5);
}

// Starts the program (with `args`) in its own process group. `exited` resolves with {code, signal,
// timedOut, stderr, exitedAt (epoch ms)}; after the program itself has ended, its web processes are given a
// moment to leave and the group is then emptied. A probe's context (VELKA_PROBE_CONTEXT) gets the start's
// `deadline` (startDeadline).
export function startLauncher(program, env, guardMs, args = []) {
  if (env.VELKA_PROBE_CONTEXT !== undefined) {
    const context = { ...JSON.parse(env.VELKA_PROBE_CONTEXT), deadline: startDeadline(guardMs) };
    env = { ...env, VELKA_PROBE_CONTEXT: JSON.stringify(context) };
  }
  const child = spawnTied(program, args, { env, stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  let timedOut = false;
  const guard = setTimeout(() => {
    timedOut = true;
    killGroup(child.pid);
  }, guardMs);
  const exited = new Promise((resolve) => {
    child.on('exit', async (code, signal) => {
      const exitedAt = Date.now();
      clearTimeout(guard);
      for (let i = 0; i < 60 && groupAlive(child.pid); i++) await delay(50);
      await killGroup(child.pid);
      resolve({ code, signal, timedOut, stderr, exitedAt });
    });
  });
  return { child, exited };
}

// Lines the probe appended so far.
export function readResults(file) {
  if (!existsSync(file)) return [];
  return readFileSync(file, 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => JSON.parse(line));
}

// The processes running now, each as {pid, name, ppid, pgrp, fields}: fields are the /proc stat fields
// after the name, so fields[0] is the state (field 3), ppid field 4, pgrp 5, utime 14, stime 15. A process
// that ends while it is read is left out.
export function processes() {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;
    }
    // "pid (comm) state ppid ...": the name may hold blanks and parentheses, so read from its last ")".
    const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    found.push({ pid: Number(entry), name, ppid: Number(fields[1]), pgrp: Number(fields[2]), fields });
  }
  return found;
}

// Why a start did not end well, for the check "the process ends with exit code 0". A start the guard
// ended says how far it came by the probe's records: the page load, the script's start, the last check
// the page wrote, a web process that ended under it.
export function exitDetail(result, guardMs, resultsFile) {
  if (!result.timedOut) return `code ${result.code} signal ${result.signal}\n${result.stderr}`;
  const lines = readResults(resultsFile);
  const seen = (event) => lines.filter((line) => line.event === event);
  const progress = seen('progress');
  const facts = [
    `window ${seen('mapped').length > 0 ? 'mapped' : 'never mapped'}`,
    `page load ${seen('load').map((line) => line.stage).join(' > ') || 'never started'}`,
    ...seen('load-failed').map((line) => `load failed: ${line.error}`),
    ...seen('web-process-terminated').map((line) => `web process ${line.reason}`),
    seen('phase').length > 0 ? 'script started' : 'script never started',
    `${seen('rendered').length} "rendered" reports`,
    progress.length > 0
      ? `${progress.length} checks written (${progress.filter((line) => !line.ok).length} failed), the last "${progress.at(-1).name}"`
      : 'no check written',
  ];
  return `no exit within ${guardMs} ms: ${facts.join('; ')}${result.stderr ? `\n${result.stderr.slice(-2000)}` : ''}`;
}

// A probe script with its shared pieces (lines "//INCLUDE <file>") inlined.
export function probeScript(name) {
  // An included file may include others (the road kit takes until.js).
  const text = readFileSync(path.join(here, 'scenarios', name), 'utf8');
  return text.replace(/^\/\/INCLUDE (\S+)$/gm, (_, file) => probeScript(file));
}

export { delay };
