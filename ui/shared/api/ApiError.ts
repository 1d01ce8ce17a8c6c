// The error of every platform call. Status 0 means the platform could not be reached at all.
export class ApiError extends Error {
  readonly status: number;
  readonly code: string;
  readonly details?: unknown;
  // seconds the platform asked to wait before asking again (Retry-After), when it said so
  readonly retryAfter?: number;

  constructor(status: number, code: string, message: string, details?: unknown, retryAfter?: number) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
    this.code = code;
    if (details !== undefined) this.details = details;
    if (retryAfter !== undefined) this.retryAfter = retryAfter;
  }

  get isNetwork(): boolean {
    return this.status === 0;
  }

  // The errors that select the offline forms of the screens: no connection, or the platform's gateway
  // answering that the service is down.
  get isUnavailable(): boolean {
    return this.status === 0 || this.status === 502 || this.status === 503 || this.status === 504;
  }
}
