// The server page's part of the main road (scenario script scenarios/server-page.js): one start as a
// guest before the road signs in, one signed-in start after it. `start` is the main road's launcher
// start; it answers the start's checks.
const server = 'Velka Rust | Main';
const product = { title: 'Starter kit', id: 'f2a8fb47-5a24-4163-b017-b5dffcc08d3e' };
const common = { server, product: product.title, productId: product.id, weekSlots: 84 };

const cartPuts = (platform) =>
  (platform.log ?? []).filter((entry) => entry.method === 'PUT' && entry.path === '/v1/cart/items');

// Signed out: the add button starts the sign-in, whose page the browser opens; the page is left
// unanswered (no automatic consent) and the launcher cancels the wait.
export async function serverPageAsGuest({ start, platform, opened, origin, report, base }) {
  const signIn = platform.scenario.signIn;
  platform.scenario.signIn = null;
  // the sign-in page's address carries the language prefix of the web site (here /en)
  const signInPages = () => opened().filter((uri) => uri.startsWith(`${origin}/`) && uri.includes('/launcher/authorize?')).length;
  const authorizeBefore = signInPages();
  const putsBefore = cartPuts(platform).length;
  try {
    await start('server-guest', { ...base, script: 'server-page.js', locale: 'en', lang: 'en_US.UTF-8', extra: common });
  } finally {
    platform.scenario.signIn = signIn;
  }
  report('server-guest', 'add to cart without an account sent the sign-in page to the browser', signInPages() === authorizeBefore + 1,
    opened().join(' '));
  report('server-guest', 'add to cart without an account sent nothing to the cart', cartPuts(platform).length === putsBefore,
    JSON.stringify(cartPuts(platform)));
}

// Signed in: prints the time from the Details click to the page's first full render.
export async function serverPageSignedIn({ start, platform, report, base }) {
  const { checks } = await start('server', {
    ...base,
    script: 'server-page.js',
    locale: 'en',
    lang: 'en_US.UTF-8',
    shots: ['server-page.png', 'server-history.png', 'server-store.png'],
    extra: common,
  });
  const puts = cartPuts(platform).map((entry) => JSON.parse(entry.body || 'null'));
  report('server', 'the cart request put one of the product', puts.some((body) => body?.productId === product.id && body.quantity === 1),
    JSON.stringify(puts));
  for (const check of checks) {
    if (check.figureMs !== undefined) console.log(`# ${check.name}: ${check.figureMs} ms`);
  }
}
