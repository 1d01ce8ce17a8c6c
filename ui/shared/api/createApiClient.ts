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
import { ApiError } from './ApiError';
import { apiClientTexts } from './apiClientTexts';
import { platformErrorFields } from './errorBody';
import { queryString } from './queryString';
import type { HttpMethod, Transport } from './transport';

export interface ApiClientOptions {
  locale?: () => Locale | undefined;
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

// The platform API client. Replies are trusted as they arrive; only the status decides between a value
// and an ApiError.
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
      );
    }
    return reply.json as T;
  }

  return {
    call,
    me: {
      get: () => call<CurrentUser>('GET', '/me'),
      update: (fields: ProfileUpdate) => call<CurrentUser>('PATCH', '/me', fields),
      favorites: () => call<ServerListItem[]>('GET', '/me/favorites'),
      addFavorite: (id: string) => call<unknown>('PUT', `/me/favorites/${segment(id)}`, {}),
      removeFavorite: (id: string) => call<unknown>('DELETE', `/me/favorites/${segment(id)}`),
      launches: () => call<RecentLaunch[]>('GET', '/me/launches'),
      orders: () => call<Order[]>('GET', '/me/orders'),
      order: (id: string) => call<Order>('GET', `/me/orders/${segment(id)}`),
      entitlements: () => call<Entitlement[]>('GET', '/me/entitlements'),
    },
    servers: {
      list: (query: ServerListFilters = {}) =>
        call<ServerListItem[]>('GET', `/servers${queryString({ game: query.game, q: query.q, sort: query.sort })}`),
      get: (slug: string) => call<ServerDetail>('GET', `/servers/${segment(slug)}`),
      history: (slug: string, range: HistoryRange = '24h') =>
        call<ServerHistory>('GET', `/servers/${segment(slug)}/history?range=${segment(range)}`),
    },
    shop: {
      products: (query: { server?: string } = {}) =>
        call<Product[]>('GET', `/products${queryString({ server: query.server })}`),
      cart: () => call<Cart>('GET', '/cart'),
      setItem: (productId: string, quantity: number) => call<unknown>('PUT', '/cart/items', { productId, quantity }),
      removeItem: (productId: string) => call<Cart>('DELETE', `/cart/items/${segment(productId)}`),
      checkout: (checkout: CheckoutOptions = {}) =>
        call<CheckoutReply>('POST', '/checkout', {
          acceptTerms: true,
          immediateDelivery: true,
          method: checkout.method ?? 'card',
          returnTo: checkout.returnTo ?? 'web',
        }),
    },
    news: {
      list: (query: { limit?: number } = {}) => call<NewsItem[]>('GET', `/news${queryString(query)}`),
      unread: () => call<NewsUnread>('GET', '/me/news/unread'),
      markSeen: () => call<unknown>('POST', '/me/news/seen', {}),
    },
    platform: () => call<PlatformInfo>('GET', '/platform'),
  };
}

export type ApiClient = ReturnType<typeof createApiClient>;
