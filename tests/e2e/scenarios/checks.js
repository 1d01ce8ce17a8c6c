// The checks a probe script reports (its `results`), for a scenario that defines `probe` before it.
// Each check also goes to the probe as it is written (not awaited): a start the runner's guard ends
// still shows how far it came. A passing check keeps no detail: only failures print one.
const results = [];
const check = (name, ok, detail = '', extra = {}) => {
  results.push({ name, ok: Boolean(ok), detail: ok ? '' : String(detail), ...extra });
  probe.postMessage({ op: 'progress', name, ok: Boolean(ok) }).catch(() => {});
};
