// What a screen reader gets of the cards on the launcher's screen: the window's accessibility tree, read
// by accessible-cards.py on the launcher's own D-Bus session (its address is left in the private home by
// keyringWrapper), compared with the cards the page shows.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { sessionBusFile } from './road-kit.mjs';
import { here } from './window-harness.mjs';

// {cards: [{links, buttons, text}]} or {error}; waits a moment for `count` cards to be in the tree.
export function readAccessibleCards(home, display, count) {
  let bus;
  try {
    bus = readFileSync(sessionBusFile(home), 'utf8');
  } catch {
    return { error: 'the launcher left no session bus address' };
  }
  const read = spawnSync(path.join(here, 'accessible-cards.py'), ['20', String(count)], {
    env: { ...process.env, DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: bus },
    encoding: 'utf8',
    timeout: 40_000,
  });
  try {
    return JSON.parse(read.stdout);
  } catch {
    return { error: `the reader answered ${read.status ?? read.signal}: ${read.stderr.slice(0, 300)}` };
  }
}

// What the tree lacks of the page's cards ([{title, texts}], in the page's order): a card, the title's link
// by its name, a name of any link or button, a text.
export function accessibleCardFaults(shown, read) {
  const faults = [];
  if (read.cards.length !== shown.length) faults.push(`${read.cards.length} cards in the tree, ${shown.length} on the page`);
  shown.forEach((card, i) => {
    const got = read.cards[i] ?? { links: [], buttons: [], text: '' };
    const missing = [];
    if (!got.links.includes(card.title)) missing.push(`no link named "${card.title}" (links ${JSON.stringify(got.links)})`);
    const unnamed = [...got.links, ...got.buttons].filter((name) => name.trim() === '').length;
    if (unnamed > 0) missing.push(`${unnamed} links or buttons without a name`);
    const unread = card.texts.filter((text) => !got.text.includes(text));
    if (unread.length > 0) missing.push(`no text ${unread.map((text) => `"${text}"`).join(', ')} in "${got.text.slice(0, 160)}"`);
    if (missing.length > 0) faults.push(`card ${i + 1} "${card.title}": ${missing.join('; ')}`);
  });
  return faults;
}
