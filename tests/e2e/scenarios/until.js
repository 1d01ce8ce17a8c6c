// Shared by the scenarios: waiting for the page to reach a state.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls until `find` returns something truthy; null after `ms`.
async function until(find, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const found = find();
    if (found) return found;
    if (Date.now() > end) return null;
    await sleep(20);
  }
}
