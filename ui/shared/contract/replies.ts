import { z } from 'zod/mini';
import { CurrentUser } from './account';
import { Cart, CheckoutReply, Entitlement, Order, Product } from './commerce';
import { NewsItem, NewsUnread } from './news';
import { PlatformInfo } from './platform';
import { RecentLaunch, ServerDetail, ServerHistory, ServerListItem } from './servers';

// How the interface checks each platform reply before a screen draws or stores it. The records are the
// contract's own, with a few enumerations read as text where the screens have a way to show a value they
// do not know: an order or item status as its raw text, a payment method as its raw value, a news kind as
// plain news, a news item's game as any text (the saved news copy reads it so). Everything else must match
// exactly.
export interface ReplySchema<T> {
  safeParse: (value: unknown) => { success: true; data: unknown } | { success: false };
  // only carries the type: what passes is read as the contract's record
  readonly _record?: T;
}

function reads<T>(schema: { safeParse: (value: unknown) => unknown }): ReplySchema<T> {
  return schema as ReplySchema<T>;
}

// A text the standard date parser reads: a news item is kept offline, and the copy is read back only when
// every date in it parses.
const ParsableTime = z.string().check(z.refine((text) => Number.isFinite(Date.parse(text))));

const OrderReply = z.extend(Order, { status: z.string(), method: z.string() });

const EntitlementReply = z.extend(Entitlement, { status: z.string() });

const NewsItemReply = z.extend(NewsItem, {
  kind: z.string(),
  gameId: z.nullable(z.string()),
  publishedAt: ParsableTime,
});

const PlatformInfoReply = z.extend(PlatformInfo, { paymentMethods: z.array(z.string()) });

// Records: the reply is one object, checked whole.
export const recordReplies = {
  currentUser: reads<CurrentUser>(CurrentUser),
  serverDetail: reads<ServerDetail>(ServerDetail),
  serverHistory: reads<ServerHistory>(ServerHistory),
  cart: reads<Cart>(Cart),
  checkout: reads<CheckoutReply>(CheckoutReply),
  order: reads<Order>(OrderReply),
  newsUnread: reads<NewsUnread>(NewsUnread),
  platformInfo: reads<PlatformInfo>(PlatformInfoReply),
};

// Lists: the reply is a list whose entries are checked one by one.
export const listReplies = {
  servers: reads<ServerListItem>(ServerListItem),
  launches: reads<RecentLaunch>(RecentLaunch),
  orders: reads<Order>(OrderReply),
  entitlements: reads<Entitlement>(EntitlementReply),
  products: reads<Product>(Product),
  news: reads<NewsItem>(NewsItemReply),
};
