import { z } from 'zod/mini';
import type { CurrentUser } from './account';
import { AvatarDataUrl, Bio } from './account';
import type { Cart, Entitlement, Order, Product } from './commerce';
import { CheckoutReply } from './commerce';
import {
  Currency,
  DeliveryStatus,
  HistoryRange,
  LaunchRecordOutcome,
  LinkedProvider,
  Locale,
  OrderKind,
  ProfileAccent,
} from './enums';
import { NewsItem, NewsUnread } from './news';
import type { PlatformInfo } from './platform';
import { Cents, Count, Ratio, Time } from './primitives';
import type { RecentLaunch, ServerDetail, ServerHistory } from './servers';
import { HistorySummary, ServerListItem, ServerWipe, SlotMinutes } from './servers';

// How the interface checks each platform reply before a screen draws or stores it. A field is checked, with
// its type, nullability and range, when a screen draws it or the reply is kept whole (the catalog and news
// copies); a field the interface neither draws nor keeps is left as the platform sent it, so a record is
// never lost over a field nobody reads. Optional fields may be absent or null, and both read as absent.
// Fields the contract does not name stay accepted. A few enumerations are read as text where the screens
// show a value they do not know: an order or item status as its raw text, a payment method as its raw value,
// a news kind as plain news, a news item's game as any text (the saved news copy reads it so).
export interface ReplySchema<T> {
  safeParse: (value: unknown) => { success: true; data: unknown } | { success: false };
  // only carries the type: what passes is read as the contract's record
  readonly _record?: T;
}

const text = z.string();
const maybeText = z.nullable(text);
const flag = z.boolean();
const record = z.looseObject;
const optional = <T extends z.core.SomeType>(schema: T) => z.optional(z.nullable(schema));

// A text the standard date parser reads: a news item is kept offline, and the copy is read back only when
// every date in it parses. A plain check does this without the library's refinement schema kind.
const ParsableTime = z.string().check(
  z.check((ctx) => {
    if (!Number.isFinite(Date.parse(ctx.value))) ctx.issues.push({ code: 'custom', input: ctx.value });
  }),
);

const CurrentUserReply = record({
  id: text,
  email: text,
  displayName: text,
  emailVerified: flag,
  mfaEnabled: flag,
  createdAt: Time,
  bio: optional(Bio),
  profileAccent: optional(ProfileAccent),
  avatarDataUrl: optional(AvatarDataUrl),
});

// The server page draws every field of the list item but its tags, flags and short text, and of its own
// fields the texts, the wipe and the address.
const unread = z.optional(z.unknown());
const ServerDetailReply = record({
  ...ServerListItem.shape,
  tags: unread,
  featured: unread,
  shortDescription: unread,
  favorite: unread,
  description: text,
  rules: text,
  wipe: z.nullable(ServerWipe),
  address: maybeText,
  partnerName: maybeText,
});

const HistoryReply = record({
  range: HistoryRange,
  bucketMinutes: SlotMinutes,
  points: z.array(record({ at: Time, players: z.nullable(Count), onlineRatio: z.nullable(Ratio), samples: Count })),
  summary: HistorySummary,
});

const CartReply = record({
  items: z.array(
    record({
      productId: text,
      quantity: Count,
      lineTotalCents: Cents,
      product: record({ title: text, serverName: maybeText, currency: Currency }),
    }),
  ),
  totalCents: Cents,
  currency: Currency,
  // reasons why the cart cannot be paid now
  problems: z.array(text),
});

const OrderReply = record({
  id: text,
  kind: OrderKind,
  status: text,
  totalCents: Cents,
  currency: Currency,
  createdAt: Time,
  method: text,
  checkoutUrl: maybeText,
  items: z.array(record({ title: text })),
});

const EntitlementReply = record({
  id: text,
  title: text,
  serverName: maybeText,
  status: text,
  // null: permanent
  expiresAt: z.nullable(Time),
  delivery: z.nullable(record({ status: DeliveryStatus, lastError: maybeText })),
});

const ProductReply = record({
  id: text,
  title: text,
  lang: Locale,
  priceCents: Cents,
  // null: permanent
  durationDays: z.nullable(Count),
  requiresLinkedAccount: z.nullable(LinkedProvider),
  available: flag,
  unavailableReason: maybeText,
});

const NewsItemReply = z.object({
  ...NewsItem.shape,
  kind: text,
  gameId: maybeText,
  publishedAt: ParsableTime,
});

const PlatformInfoReply = record({
  paymentMethods: z.array(text),
  paymentProvider: maybeText,
  cryptoProvider: maybeText,
  paymentsTestMode: flag,
});

// Records: the reply is one object, checked whole.
export const recordReplies = {
  currentUser: CurrentUserReply as ReplySchema<CurrentUser>,
  serverDetail: ServerDetailReply as ReplySchema<ServerDetail>,
  serverHistory: HistoryReply as ReplySchema<ServerHistory>,
  cart: CartReply as ReplySchema<Cart>,
  checkout: CheckoutReply as ReplySchema<CheckoutReply>,
  order: OrderReply as ReplySchema<Order>,
  newsUnread: NewsUnread as ReplySchema<NewsUnread>,
  platformInfo: PlatformInfoReply as ReplySchema<PlatformInfo>,
};

// Lists: the reply is a list whose entries are checked one by one. Server list items may become the saved
// catalog copy, so they are checked whole, as that copy is read back.
export const listReplies = {
  servers: ServerListItem as ReplySchema<ServerListItem>,
  // the four fields of a launch history item the interface reads
  launches: record({
    serverId: text,
    serverSlug: text,
    serverName: text,
    outcome: LaunchRecordOutcome,
  }) as ReplySchema<RecentLaunch>,
  orders: OrderReply as ReplySchema<Order>,
  entitlements: EntitlementReply as ReplySchema<Entitlement>,
  products: ProductReply as ReplySchema<Product>,
  news: NewsItemReply as ReplySchema<NewsItem>,
};
