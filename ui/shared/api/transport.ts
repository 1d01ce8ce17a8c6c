export type HttpMethod = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

export interface TransportReply {
  status: number;
  json: unknown;
  // the reply's Retry-After in whole seconds, when it carried one
  retryAfter?: number;
}

export type LocaleHeaders = { 'X-Locale': string };

// Carries one request to the platform: the path already starts with "/v1"; headers are present only when
// a locale is known.
export type Transport = (
  method: HttpMethod,
  path: string,
  body?: unknown,
  headers?: LocaleHeaders,
) => Promise<TransportReply>;
