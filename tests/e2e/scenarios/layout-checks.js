// Shared by the scenarios (included after road-kit.js, whose `check` it uses): what a screen must hold
// whatever it shows, measured in the window as it is laid out.
//   - The document never scrolls: neither the root nor the body is scrolled, nor has more content than it
//     shows (only scrollers inside the layout move).
//   - Nothing runs out of its card: no visible element or line of text inside a card (.kv-card) has its
//     right edge past the card's right edge, unless a box between them cuts it off on purpose (text with
//     an ellipsis, art in a frame): that box is measured against the card instead.
//   - Nothing runs out of the window: no visible element outside every scroller and clipping box has its
//     right edge past the window's, and no scroller scrolls sideways unless it is meant to (a wide table's
//     frame, .kv-table-wrap): what it holds fits its width.
//   - After a screen change focus is on an element, not on the body, and that element can be seen.
//   - A banner that just appeared or changed can be seen: it lies inside the window and is what the window
//     shows at its centre.
//   - A message about one control (the profile editor's) can be seen as a banner is, is announced politely,
//     describes its control and lies beside it: in the control's own block, at most 80 px below it.
// Widths are compared with half a pixel to spare, for sub-pixel layout.
const SPARE = 0.5;
const SIDEWAYS_SCROLLERS = '.kv-table-wrap';

function describe(node) {
  if (!node) return 'nothing';
  if (node.nodeType === Node.TEXT_NODE) return `text "${node.textContent.trim().slice(0, 40)}" in ${describe(node.parentElement)}`;
  const classes = [...node.classList].slice(0, 3).map((name) => `.${name}`).join('') +
    (node.tagName === 'INPUT' ? `[type=${node.type}][value=${node.value}]` : '');
  const text = node.textContent?.trim().replace(/\s+/g, ' ').slice(0, 40) ?? '';
  return `<${node.tagName.toLowerCase()}${classes}>${text ? ` "${text}"` : ''}`;
}

function documentScroll() {
  const faults = [];
  for (const element of [document.documentElement, document.body]) {
    const name = element.tagName.toLowerCase();
    if (element.scrollTop !== 0 || element.scrollLeft !== 0) faults.push(`${name} is scrolled to ${element.scrollLeft},${element.scrollTop}`);
    if (element.scrollHeight > element.clientHeight || element.scrollWidth > element.clientWidth) {
      faults.push(`${name} holds ${element.scrollWidth} x ${element.scrollHeight} in ${element.clientWidth} x ${element.clientHeight}`);
    }
  }
  const scrolling = document.scrollingElement;
  if (scrolling && (scrolling.scrollTop !== 0 || scrollY !== 0)) faults.push(`the page is scrolled by ${scrollY} px`);
  if (faults.length > 0) faults.push(`reaching past the window: ${outsiders().slice(0, 3).join(', ')}`);
  return faults;
}

// The box an element is laid out in, for what cuts it off: an absolutely positioned element escapes every
// ancestor up to its positioned one, a fixed one all of them.
function boxParent(node) {
  if (node.nodeType !== Node.ELEMENT_NODE) return node.parentElement;
  const position = getComputedStyle(node).position;
  if (position === 'fixed') return null;
  return position === 'absolute' ? node.offsetParent : node.parentElement;
}

// The elements that make the document larger than the window: past its bottom or right edge in document
// coordinates, with no scroller or clipping box around them.
function outsiders() {
  const found = [];
  for (const element of document.body.querySelectorAll('*')) {
    const rect = element.getBoundingClientRect();
    if (rect.width === 0 && rect.height === 0) continue;
    if (rect.bottom + scrollY <= innerHeight + SPARE && rect.right + scrollX <= innerWidth + SPARE) continue;
    let clipped = false;
    for (let parent = boxParent(element); parent && parent !== document.body && !clipped; parent = boxParent(parent)) {
      clipped = getComputedStyle(parent).overflowY !== 'visible';
    }
    if (!clipped) found.push(`${describe(element)} (bottom ${Math.round(rect.bottom + scrollY)}, right ${Math.round(rect.right + scrollX)})`);
  }
  return found;
}

// Everything measured in one pass: computed styles are read once per element.
function layoutFaults() {
  const overflow = new Map();
  const overflowOf = (element) => {
    if (!overflow.has(element)) overflow.set(element, getComputedStyle(element).overflowX);
    return overflow.get(element);
  };
  const clips = (element) => overflowOf(element) !== 'visible';
  // The nearest ancestor that cuts off or scrolls what runs out of it, below `limit`.
  const clipperOf = (node, limit) => {
    for (let parent = boxParent(node); parent && parent !== limit && parent !== document.body; parent = boxParent(parent)) {
      if (clips(parent)) return parent;
    }
    return null;
  };
  const shown = (rect, element) => rect.width > 0 && rect.height > 0 && getComputedStyle(element).visibility !== 'hidden';
  const faults = [];
  const cardFault = (node, right, card) => {
    const edge = card.getBoundingClientRect().right;
    if (right > edge + SPARE) faults.push(`${describe(node)} ends ${Math.round(right - edge)} px past its card ${describe(card)}`);
  };
  for (const element of document.body.querySelectorAll('*')) {
    const rect = element.getBoundingClientRect();
    if (!shown(rect, element)) continue;
    const card = element.parentElement?.closest('.kv-card');
    if (card && !clipperOf(element, card)) cardFault(element, rect.right, card);
    if (!clipperOf(element, null) && rect.right > innerWidth + SPARE) {
      faults.push(`${describe(element)} ends ${Math.round(rect.right - innerWidth)} px past the window's right edge`);
    }
    const scrolls = ['auto', 'scroll'].includes(overflowOf(element));
    if (scrolls && !element.matches(SIDEWAYS_SCROLLERS) && element.scrollWidth > element.clientWidth + 1) {
      faults.push(`${describe(element)} scrolls sideways: ${element.scrollWidth} px of content in ${element.clientWidth}`);
    }
  }
  // Lines of text: a long word runs out of its element without widening it.
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    if (!text.textContent.trim()) continue;
    const parent = text.parentElement;
    const card = parent?.closest('.kv-card');
    if (!card || clipperOf(text, card)) continue;
    range.selectNodeContents(text);
    const lines = [...range.getClientRects()].filter((line) => line.width > 0);
    if (lines.length === 0 || !shown(parent.getBoundingClientRect(), parent)) continue;
    cardFault(text, Math.max(...lines.map((line) => line.right)), card);
  }
  return faults;
}

// Why the element cannot be seen, or '' when it can: it must lie inside the window and be what the window
// shows at its centre (not scrolled out of its scroller, not under something else). A visually hidden
// control counts by its label.
function whyHidden(element) {
  const target = element.getBoundingClientRect().width <= 2 ? (element.closest('label') ?? element) : element;
  const rect = target.getBoundingClientRect();
  if (rect.top < -SPARE || rect.left < -SPARE || rect.bottom > innerHeight + SPARE || rect.right > innerWidth + SPARE) {
    return `${describe(target)} lies at ${Math.round(rect.left)},${Math.round(rect.top)}-${Math.round(rect.right)},${Math.round(rect.bottom)} in a ${innerWidth} x ${innerHeight} window`;
  }
  const hit = document.elementFromPoint(rect.left + rect.width / 2, rect.top + rect.height / 2);
  if (!hit || !(target === hit || target.contains(hit))) return `${describe(target)} is covered by ${describe(hit)}`;
  return '';
}

// The layout checks of one state; `where` names it in every check.
function checkLayout(where) {
  const scroll = documentScroll();
  check(`${where}: the document is neither scrolled nor scrollable`, scroll.length === 0, scroll.join('; '));
  const faults = layoutFaults();
  check(`${where}: nothing runs out of its card or the window`, faults.length === 0,
    `${faults.length} faults: ${faults.slice(0, 8).join('; ')}`);
}

function checkFocus(where) {
  const focused = document.activeElement;
  const nowhere = !focused || focused === document.body || focused === document.documentElement;
  check(`${where}: focus is on an element`, !nowhere, `focus on ${describe(focused)}`);
  if (!nowhere) {
    const hidden = whyHidden(focused);
    check(`${where}: the focused element can be seen`, !hidden, hidden);
  }
}

// The nearest box that scrolls vertically around the element.
function scrollerOf(element) {
  for (let parent = element?.parentElement; parent; parent = parent.parentElement) {
    if (['auto', 'scroll'].includes(getComputedStyle(parent).overflowY)) return parent;
  }
  return null;
}

// The block that holds a control and what is said about it: the picture row, or the field.
const CONTROL_BLOCKS = '.kv-profile-photo, .kv-field';
const MESSAGE_REACH = 80;

function checkMessage(where, control, notice) {
  const hidden = notice ? whyHidden(notice) : 'no message';
  check(`${where}: the message can be seen`, !hidden, hidden);
  const region = notice?.closest('[aria-live]');
  // the description is the message's own text inside the region: the web view leaves out of a description
  // whatever lies inside a status, alert or note
  const roles = '[role=status], [role=alert], [role=note]';
  const describedBy = (control?.getAttribute('aria-describedby') ?? '').split(' ').filter(Boolean).map((id) => document.getElementById(id));
  check(`${where}: the message is announced politely, and describes its control`,
    region?.getAttribute('aria-live') === 'polite' && describedBy.some((element) => element && notice.contains(element) &&
      !element.matches(roles) && !element.querySelector(roles) && element.textContent.trim() === notice.textContent.trim()),
    `region ${region?.outerHTML.slice(0, 80)}, control described by ${control?.getAttribute('aria-describedby')}`);
  const block = control?.closest(CONTROL_BLOCKS);
  const near = notice && control ? notice.getBoundingClientRect().top - control.getBoundingClientRect().bottom : Infinity;
  check(`${where}: the message lies beside its control`, block?.contains(notice) && near >= 0 && near <= MESSAGE_REACH,
    `${describe(notice)} ${Math.round(near)} px below ${describe(control)}, ${block?.contains(notice) ? 'inside' : 'outside'} ${describe(block)}`);
}

function checkBanner(where, banner) {
  const hidden = banner ? whyHidden(banner) : 'no banner';
  check(`${where}: the banner can be seen`, !hidden, hidden);
}
