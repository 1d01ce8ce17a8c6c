// Products and the cart: how a product is answered in a language, which products a server sells, and
// the cart with the reasons it cannot be paid now.
import { products } from '../../data/products.mjs';
import { platformInfo } from '../../data/platform-info.mjs';
import { CURRENCY } from '../../data/contract.mjs';
import { apiScenario } from './scenario.mjs';
import { answerLang, textIn } from './locale.mjs';
import { serverById } from './catalog.mjs';
import { problemText } from './messages.mjs';

export const productById = (id) => products.find((p) => p.id === id) ?? null;

/** The payment methods offered now; empty when purchases are closed. */
export function offeredMethods(platform) {
  const override = apiScenario(platform).paymentMethods;
  if (override) return override;
  return platformInfo.paymentsAvailable ? [...platformInfo.paymentMethods] : [];
}

/** @returns {import('../../../../ui/shared/contract').Product} */
export function productView(platform, product, locale) {
  const lang = answerLang(product.title, locale, product.lang);
  return {
    id: product.id,
    sku: product.sku,
    gameId: product.gameId,
    serverId: product.serverId,
    serverName: product.serverId ? (serverById(platform, product.serverId)?.name ?? null) : null,
    category: product.category,
    title: textIn(product.title, lang, product.lang),
    description: textIn(product.description, lang, product.lang),
    priceCents: product.priceCents,
    currency: CURRENCY,
    durationDays: product.durationDays,
    requiresSteam: product.requiresSteam,
    requiresLinkedAccount: product.requiresLinkedAccount,
    available: product.available,
    unavailableReason: product.unavailableReason ? textIn(product.unavailableReason, lang, product.lang) : null,
    lang,
  };
}

/** Products valid on a server: its own first, then those valid on every server of its game. */
export function productsForServer(platform, serverId) {
  const server = serverById(platform, serverId);
  if (!server || server.isDemo) return [];
  return [
    ...products.filter((p) => p.serverId === server.id),
    ...products.filter((p) => p.serverId === null && p.gameId === server.gameId),
  ];
}

const neededAccount = (product) => product.requiresLinkedAccount ?? (product.requiresSteam ? 'steam' : null);

/** Why the account cannot pay for these cart lines now, in the request's language. */
export function cartProblems(platform, acc, lines, locale) {
  const problems = [];
  if (lines.length && offeredMethods(platform).length === 0) problems.push(problemText('payments_closed', locale));
  const linked = new Set(acc.user.linkedAccounts.map((l) => l.provider));
  for (const line of lines) {
    const product = productById(line.productId);
    const { title } = productView(platform, product, locale);
    if (!product.available) problems.push(problemText('not_on_sale', locale, title));
    const needed = neededAccount(product);
    if (needed && !linked.has(needed)) problems.push(problemText(`link_${needed}`, locale, title));
  }
  return problems;
}

/** @returns {import('../../../../ui/shared/contract').Cart} */
export function cartView(platform, acc, locale) {
  const items = acc.cart.map((line) => {
    const product = productView(platform, productById(line.productId), locale);
    return { productId: line.productId, quantity: line.quantity, product, lineTotalCents: product.priceCents * line.quantity };
  });
  return {
    items,
    totalCents: items.reduce((sum, i) => sum + i.lineTotalCents, 0),
    currency: CURRENCY,
    problems: cartProblems(platform, acc, acc.cart, locale),
  };
}
