// Keeps the window open for a test that drives it from outside (the window manager, a second start):
// reports the first render and then waits until the window is closed.
const probe = window.webkit.messageHandlers.velkaProbe;

//INCLUDE render.js

const rendered = await waitForFirstRender(probe);
return { results: [{ name: 'the embedded page renders into #root', ok: rendered, detail: firstRenderStall }], then: 'wait' };
