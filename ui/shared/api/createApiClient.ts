import type {
  Cart,
  CheckoutReply,
  CurrentUser,
  Entitlement,
  GameId,
  HistoryRange,
  Locale,
  NewsItem,
  NewsUnread,
  Order,
  PaymentMethod,
  PlatformInfo,
  Product,
  ProfileUpdate,
  RecentLaunch,
  ReturnTo,
  ServerDetail,
  ServerHistory,
  ServerListItem,
  ServerSort,
} from '../contract';
import { listReplies, recordReplies, type ReplySchema } from '../contract/replies';
import { ApiError } from './ApiError';
import { apiClientTexts } from './apiClientTexts';
import { platformErrorFields } from './errorBody';
import { queryString } from './queryString';
import { checkList, checkRecord } from './replyCheck';
import type { HttpMethod, Transport } from './transport';

export interface ApiClientOptions {
  locale?: () => Locale | undefined;
  // The text of a success reply that does not match its record; without it, the client's error text for
  // the status.
  invalidReplyText?: () => string;
}

export interface ServerListFilters {
  game?: GameId | '';
  q?: string;
  sort?: ServerSort;
}

export interface CheckoutOptions {
  method?: PaymentMethod;
  returnTo?: ReturnTo;
}

const segment = encodeURIComponent;

// The platform API client. The status decides between a value and an ApiError; every reply a screen draws
// or keeps is then checked against its record, and one that does not match fails like a reply the native
// side could not read ("bad_response").
export function createApiClient(transport: Transport, options: ApiClientOptions = {}) {
  async function call<T = unknown>(method: HttpMethod, path: string, body?: unknown): Promise<T> {
    const locale = options.locale?.();
    const texts = apiClientTexts[locale ?? 'uk'];
    const reply = locale
      ? await transport(method, `/v1${path}`, body, { 'X-Locale': locale })
      : await transport(method, `/v1${path}`, body);
    if (reply.status === 0) throw new ApiError(0, 'network', texts.network);
    if (reply.status >= 400) {
      const error = platformErrorFields(reply.json);
      throw new ApiError(
        reply.status,
        error.code ?? 'http_error',
        error.message ?? texts.http(reply.status),
        error.details,
        reply.retryAfter,
      );
    }
    return reply.json as T;
  }

  function invalidReply(): ApiError {
    const texts = apiClientTexts[options.locale?.() ?? 'uk'];
    return new ApiError(400, 'bad_response', options.invalidReplyText?.() ?? texts.http(400));
  }

  const recordOf = async <T>(schema: ReplySchema<T>, request: Promise<unknown>) =>
    checkRecord(schema, await request, invalidReply);
  const listOf = async <T>(schema: ReplySchema<T>, request: Promise<unknown>) =>
    checkList(schema, await request, invalidReply);

  return {
    call,
    me: {
      get: (): Promise<CurrentUser> => recordOf(recordReplies.currentUser, call('GET', '/me')),
      update: (fields: ProfileUpdate): Promise<CurrentUser> =>
        recordOf(recordReplies.currentUser, call('PATCH', '/me', fields)),
      favorites: (): Promise<ServerListItem[]> => listOf(listReplies.servers, call('GET', '/me/favorites')),
      addFavorite: (id: string) => call<unknown>('PUT', `/me/favorites/${segment(id)}`, {}),
      removeFavorite: (id: string) => call<unknown>('DELETE', `/me/favorites/${segment(id)}`),
      launches: (): Promise<RecentLaunch[]> => listOf(listReplies.launches, call('GET', '/me/launches')),
      orders: (): Promise<Order[]> => listOf(listReplies.orders, call('GET', '/me/orders')),
      order: (id: string): Promise<Order> => recordOf(recordReplies.order, call('GET', `/me/orders/${segment(id)}`)),
      entitlements: (): Promise<Entitlement[]> => listOf(listReplies.entitlements, call('GET', '/me/entitlements')),
    },
    servers: {
      list: (query: ServerListFilters = {}): Promise<ServerListItem[]> =>
        listOf(
          listReplies.servers,
          call('GET', `/servers${queryString({ game: query.game, q: query.q, sort: query.sort })}`),
        ),
      get: (slug: string): Promise<ServerDetail> =>
        recordOf(recordReplies.serverDetail, call('GET', `/servers/${segment(slug)}`)),
      history: (slug: string, range: HistoryRange = '24h'): Promise<ServerHistory> =>
        recordOf(recordReplies.serverHistory, call('GET', `/servers/${segment(slug)}/history?range=${segment(range)}`)),
    },
    shop: {
      products: (query: { server?: string } = {}): Promise<Product[]> =>
        listOf(listReplies.products, call('GET', `/products${queryString({ server: query.server })}`)),
      cart: (): Promise<Cart> => recordOf(recordReplies.cart, call('GET', '/cart')),
      setItem: (productId: string, quantity: number) => call<unknown>('PUT', '/cart/items', { productId, quantity }),
      removeItem: (productId: string): Promise<Cart> =>
        recordOf(recordReplies.cart, call('DELETE', `/cart/items/${segment(productId)}`)),
      checkout: (checkout: CheckoutOptions = {}): Promise<CheckoutReply> =>
        recordOf(
          recordReplies.checkout,
          call('POST', '/checkout', {
            acceptTerms: true,
            immediateDelivery: true,
            method: checkout.method ?? 'card',
            returnTo: checkout.returnTo ?? 'web',
          }),
        ),
    },
    news: {
      list: (query: { limit?: number } = {}): Promise<NewsItem[]> =>
        listOf(listReplies.news, call('GET', `/news${queryString(query)}`)),
      unread: (): Promise<NewsUnread> => recordOf(recordReplies.newsUnread, call('GET', '/me/news/unread')),
      markSeen: () => call<unknown>('POST', '/me/news/seen', {}),
    },
    platform: (): Promise<PlatformInfo> => recordOf(recordReplies.platformInfo, call('GET', '/platform')),
  };
}

export type ApiClient = ReturnType<typeof createApiClient>;
