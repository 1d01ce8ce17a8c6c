export { ApiError } from './ApiError';
export { apiClientTexts, type ApiClientTexts } from './apiClientTexts';
export {
  createApiClient,
  type ApiClient,
  type ApiClientOptions,
  type CheckoutOptions,
  type ServerListFilters,
} from './createApiClient';
export { platformErrorFields, rejectionFields, type PlatformErrorFields } from './errorBody';
export { isOutcomeUnknown, isUnreadableReply } from './outcome';
export { queryString, type QueryParams } from './queryString';
export type { HttpMethod, LocaleHeaders, Transport, TransportReply } from './transport';
