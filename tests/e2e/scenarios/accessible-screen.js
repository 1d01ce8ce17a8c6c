// Shared by the scenarios (included after road-kit.js, whose `askRunner` and `check` it uses): what a
// screen reader must get of the state as it stands, taken from the page for the runner to compare with
// the window's accessibility tree (accessible-screen.mjs). Only what can be seen counts: in the window,
// not scrolled out of a box around it, not hidden from assistive technology.
//   - texts: every visible text outside the controls (a control's text is its name);
//   - controls: every visible control or other Tab stop, with the name and the description a screen
//     reader should give it, as far as the page tells them (aria-label, aria-labelledby, its labels, its
//     text, its title).
// Controls whose text is their name; other Tab stops (a scrolling area) hold texts of their own.
const A11Y_NAMED_BY_TEXT = [
  'a[href]', 'button', 'select', 'textarea', '[role=button]', '[role=link]', '[role=slider]', '[role=tab]', '[role=switch]',
  '[role=checkbox]', '[role=radio]',
].join(', ');
const A11Y_CONTROLS = `${A11Y_NAMED_BY_TEXT}, input:not([type=hidden]), [tabindex]:not([tabindex="-1"])`;
const A11Y_SILENT = 'script, style, svg, [role=img], [aria-hidden="true"], .kv-visually-hidden, [hidden]';
const a11yFold = (text) => (text ?? '').replace(/\s+/g, ' ').trim();

// Seen: a box of some size inside the window that no box around it has cut off or scrolled away.
function a11ySeen(element, rect) {
  if (rect.width < 2 || rect.height < 2) return false;
  if (rect.bottom <= 0 || rect.right <= 0 || rect.top >= innerHeight || rect.left >= innerWidth) return false;
  for (let box = element; box && box !== document.body; box = box.parentElement) {
    const style = getComputedStyle(box);
    if (style.visibility === 'hidden' || style.opacity === '0') return false;
    if (box !== element && (style.overflowX !== 'visible' || style.overflowY !== 'visible')) {
      const clip = box.getBoundingClientRect();
      if (rect.bottom <= clip.top || rect.top >= clip.bottom || rect.right <= clip.left || rect.left >= clip.right) return false;
    }
  }
  return true;
}

// An element's text as it is read: without what is hidden from assistive technology.
function a11yTextOf(element) {
  let text = '';
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.parentElement?.closest('[aria-hidden="true"]')) text += ` ${node.textContent}`;
  }
  return a11yFold(text);
}

const a11yTextOfIds = (ids) =>
  a11yFold((ids ?? '').split(' ').filter(Boolean).map((id) => {
    const element = document.getElementById(id);
    return element ? a11yTextOf(element) : '';
  }).join(' '));

function a11yNameOf(control) {
  const label = a11yFold(control.getAttribute('aria-label'));
  if (label) return label;
  const by = a11yTextOfIds(control.getAttribute('aria-labelledby'));
  if (by) return by;
  const labels = a11yFold([...(control.labels ?? [])].map(a11yTextOf).join(' '));
  if (labels) return labels;
  // a Tab stop that merely holds content (the scrolling area) is not named by it
  const own = control.matches(A11Y_NAMED_BY_TEXT) && !['SELECT', 'TEXTAREA'].includes(control.tagName) ? a11yTextOf(control) : '';
  return own || a11yFold(control.getAttribute('title') ?? control.getAttribute('placeholder'));
}

// A visually hidden control (a radio of a group drawn as cards) is seen through its label.
const a11yBoxOf = (control) => (control.getBoundingClientRect().width <= 2 ? (control.closest('label') ?? control) : control);

function shownToReaders() {
  const controls = [];
  for (const control of document.body.querySelectorAll(A11Y_CONTROLS)) {
    if (control.closest(A11Y_SILENT)) continue;
    const box = a11yBoxOf(control);
    if (!a11ySeen(box, box.getBoundingClientRect())) continue;
    controls.push({ what: describe(control), name: a11yNameOf(control), description: a11yTextOfIds(control.getAttribute('aria-describedby')) });
  }
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = a11yFold(node.textContent);
    const parent = node.parentElement;
    if (!text || !parent || parent.closest(A11Y_SILENT) || parent.closest(A11Y_NAMED_BY_TEXT)) continue;
    range.selectNodeContents(node);
    if (!a11ySeen(parent, range.getBoundingClientRect())) continue;
    texts.push({ text, what: describe(parent) });
  }
  return { texts, controls };
}

// The runner reads the window's accessibility tree once the screen's heading is in it, and compares. A
// page that changed meanwhile (a reply came in) is sent again, a few times at most; the runner reports
// its last comparison when told that the page held still.
const A11Y_READINGS = 3;
async function readScreen(where) {
  const heading = a11yFold(document.querySelector('main h1, .welcome h1, .box h1')?.textContent);
  let shown = shownToReaders();
  for (let reading = 1; reading <= A11Y_READINGS; reading++) {
    const answered = await askRunner({ action: 'readScreen', where, heading, ...shown }, 90000);
    check(`${where}: the runner read the whole accessibility tree`, answered);
    if (!answered) return;
    const now = shownToReaders();
    if (JSON.stringify(now) === JSON.stringify(shown)) break;
    shown = now;
  }
  await askRunner({ action: 'screenRead', where });
}
