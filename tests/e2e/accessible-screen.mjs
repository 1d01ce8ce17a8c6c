// What a screen reader gets of the launcher's whole screen: the window's accessibility tree, read by
// accessible-screen.py on the launcher's own D-Bus session, compared with the texts and controls the page
// shows (scenarios/accessible-screen.js).
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { sessionBusFile } from './road-kit.mjs';
import { here } from './window-harness.mjs';

// Roles whose own text is no object of its own: text a screen reader meets only as loose characters of the
// page or of a focusable box (the scrolling area), not as a line it can stop on.
const LOOSE_TEXT_ROLES = new Set(['document web', 'document frame', 'frame', 'scroll pane']);

// {nodes: [{role, name, text, description, focusable}]} or {error}; waits up to `seconds` for a heading
// named `heading` to be in the tree.
export function readAccessibleScreen(home, display, heading, seconds = 20) {
  let bus;
  try {
    bus = readFileSync(sessionBusFile(home), 'utf8');
  } catch {
    return { error: 'the launcher left no session bus address' };
  }
  const read = spawnSync(path.join(here, 'accessible-screen.py'), [String(seconds), heading ?? ''], {
    env: { ...process.env, DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: bus },
    encoding: 'utf8',
    timeout: (seconds + 60) * 1000,
    maxBuffer: 64 * 1024 * 1024,
  });
  try {
    return JSON.parse(read.stdout);
  } catch {
    return { error: `the reader answered ${read.status ?? read.signal}: ${read.stderr.slice(0, 300)}` };
  }
}

// Figures are not compared: a relative time or a ping moves on between the page's reading and the tree's.
// The check is whether a text has an object at all; a number in its place still shows it has.
const folded = (text) => text.toLowerCase().replace(/\d+([.,]\d+)*/g, '#');
// a description joins its blocks (the items of a list) with no blank between them
const unspaced = (text) => folded(text).replace(/\s+/g, '');

// What the tree lacks of the page ({texts: [{text, what}], controls: [{what, name, description}]}):
// a text no object of the tree holds (as its name, its description or its own text, where that text is
// an object's own and not loose text of the page or of a Tab stop); a control with no name on the page,
// or whose name no object of the tree carries; a description no object named so carries; and a Tab stop
// of the tree without a name.
export function accessibleScreenFaults(shown, read) {
  const names = read.nodes.map((node) => folded(node.name));
  const held = read.nodes.flatMap((node) => {
    const own = node.focusable || LOOSE_TEXT_ROLES.has(node.role) ? [] : [node.text];
    return [node.name, node.description, ...own].filter(Boolean).map(folded);
  });
  const faults = [];
  for (const { text, what } of shown.texts) {
    if (!held.some((line) => line.includes(folded(text)))) faults.push(`no object holds the text "${text}" of ${what}`);
  }
  for (const { what, name, description } of shown.controls) {
    if (name === '') {
      faults.push(`${what} has no name`);
      continue;
    }
    const named = read.nodes.filter((node, i) => names[i].includes(folded(name)));
    if (named.length === 0) faults.push(`no object is named "${name}" (${what})`);
    else if (description && !named.some((node) => unspaced(node.description).includes(unspaced(description)))) {
      faults.push(`"${name}" is not described by "${description}" (${what}; described by ${JSON.stringify(named.map((node) => node.description))})`);
    }
  }
  for (const node of read.nodes) {
    if (node.focusable && node.name === '' && !LOOSE_TEXT_ROLES.has(node.role)) {
      faults.push(`a Tab stop without a name: ${node.role} holding "${node.text.slice(0, 60)}"`);
    }
  }
  return faults;
}
