// Shop API: products of a server (open to guests), the signed-in account's cart, and checkout, which
// turns the cart into a pending order and answers the payment page to open.
import { apiRoute } from './api/api-route.mjs';
import { cartProblems, cartView, offeredMethods, productById, productsForServer, productView } from './api/shop.mjs';
import { checkoutUrlFor, createOrderFromCart } from './api/orders.mjs';
import { created, fail, invalid, jsonBody } from './api/reply.mjs';
import { PAYMENT_METHODS, RETURN_TO, UUID_PATTERN } from '../data/contract.mjs';
import { products } from '../data/products.mjs';

function readCartItem(body) {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) throw invalid({ body: 'object' });
  const fields = {};
  if (typeof body.productId !== 'string' || !UUID_PATTERN.test(body.productId)) fields.productId = 'uuid';
  if (!Number.isInteger(body.quantity) || body.quantity < 1 || body.quantity > 10) fields.quantity = 'quantity';
  if (Object.keys(fields).length) throw invalid(fields);
  return body;
}

function readCheckout(body, offered) {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) throw invalid({ body: 'object' });
  const request = { method: body.method ?? 'card', returnTo: body.returnTo ?? 'web' };
  const fields = {};
  if (body.acceptTerms !== true) fields.acceptTerms = 'accept_terms';
  if (body.immediateDelivery !== true) fields.immediateDelivery = 'immediate_delivery';
  if (!PAYMENT_METHODS.includes(request.method)) fields.method = 'one_of';
  else if (offered.length && !offered.includes(request.method)) fields.method = 'method_not_offered';
  if (!RETURN_TO.includes(request.returnTo)) fields.returnTo = 'one_of';
  if (Object.keys(fields).length) throw invalid(fields);
  return request;
}

export default function register(platform) {
  apiRoute(
    platform,
    'GET',
    '/products',
    ({ url, locale }) => {
      const serverId = url.searchParams.get('server');
      if (serverId && !UUID_PATTERN.test(serverId)) throw invalid({ server: 'uuid' });
      const list = serverId ? productsForServer(platform, serverId) : products;
      return list.map((p) => productView(platform, p, locale));
    },
    { guest: true },
  );

  apiRoute(platform, 'GET', '/cart', ({ account, locale }) => cartView(platform, account, locale));

  apiRoute(platform, 'PUT', '/cart/items', ({ account, body, locale }) => {
    const item = readCartItem(jsonBody(body));
    const product = productById(item.productId);
    if (!product) throw fail(404, 'product_not_found');
    if (!product.available) throw fail(409, 'product_unavailable');
    const line = account.cart.find((l) => l.productId === item.productId);
    if (line) line.quantity = item.quantity;
    else account.cart.push({ productId: item.productId, quantity: item.quantity });
    return cartView(platform, account, locale);
  });

  apiRoute(platform, 'DELETE', '/cart/items/:productId', ({ account, params, locale }) => {
    account.cart = account.cart.filter((l) => l.productId !== params.productId);
    return cartView(platform, account, locale);
  });

  apiRoute(platform, 'POST', '/checkout', ({ account, body, locale }) => {
    const offered = offeredMethods(platform);
    const request = readCheckout(jsonBody(body) ?? {}, offered);
    if (offered.length === 0) throw fail(409, 'payments_unavailable');
    if (account.cart.length === 0) throw fail(409, 'cart_empty');
    const problems = cartProblems(platform, account, account.cart, locale);
    if (problems.length) throw fail(409, 'cart_problems', { details: { problems } });
    const order = createOrderFromCart(platform, account, request);
    return created({ orderId: order.id, checkoutUrl: checkoutUrlFor(platform, order) });
  });
}
