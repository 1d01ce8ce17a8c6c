// Shared by the scenarios: waiting for the page to reach a state.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every wait of a start ends at one deadline, which the runner sets a little before its guard ends the
// start (window-harness.mjs): a state is waited for however long a busy machine takes to reach it, and a
// state that never comes still leaves the page time to write its checks and close.
const untilDeadline = JSON.parse(context).deadline ?? Date.now() + 60000;

// Polls until `find` returns (or resolves to) something truthy; null once the start's deadline has passed.
async function until(find) {
  for (;;) {
    const found = await find();
    if (found) return found;
    if (Date.now() > untilDeadline) return null;
    await sleep(20);
  }
}
