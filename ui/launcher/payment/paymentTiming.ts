import { ApiError } from '../../shared/api/ApiError';
import { isUnreadableReply } from '../../shared/api/outcome';
import type { Order } from '../../shared/contract/commerce';

// The provider's page is usually still loading at first, so the first look waits a moment; after five
// minutes a payment that has not settled is rarely a quick one, so the checks thin out; after an hour the
// launcher stops waiting.
export const FIRST_POLL_MS = 2_000;
export const FAST_POLL_MS = 3_000;
export const SLOW_POLL_MS = 10_000;
export const FAST_PHASE_MS = 300_000;
export const GIVE_UP_MS = 3_600_000;

export function pollDelay(elapsedMs: number): number {
  return elapsedMs < FAST_PHASE_MS ? FAST_POLL_MS : SLOW_POLL_MS;
}

// A platform that asks for a pause (Retry-After on a 429 or a 503) gets it, but one odd value must not park
// the tracker for the rest of the hour.
export const MAX_RETRY_AFTER_MS = 60_000;
const PAUSING_STATUSES = new Set([429, 503]);

// The wait before the next poll: the usual one, or longer when the last failure asked for a pause; never
// past the moment tracking gives up, where the last poll decides.
export function nextPollDelay(elapsedMs: number, failure: unknown): number {
  let delay = pollDelay(elapsedMs);
  if (failure instanceof ApiError && PAUSING_STATUSES.has(failure.status) && failure.retryAfter !== undefined) {
    delay = Math.max(delay, Math.min(failure.retryAfter * 1000, MAX_RETRY_AFTER_MS));
  }
  return Math.max(0, Math.min(delay, GIVE_UP_MS - elapsedMs));
}

// Client errors say the order cannot be read at all; unauthorised, time-out and rate-limit answers (and
// anything without a status: no connection) may pass.
export function isFinalHttpError(status: number): boolean {
  return status >= 400 && status <= 499 && status !== 401 && status !== 408 && status !== 429;
}

// A reply that could not be read (not JSON, over the size limit, not an order) says nothing about the
// order: the next poll may read fine.
export function isFinalError(error: unknown): boolean {
  return error instanceof ApiError && isFinalHttpError(error.status) && !isUnreadableReply(error);
}

// Only a record with a status can end tracking: an empty or odd reply is read as "not settled yet".
export function isOrderRecord(value: unknown): value is Order {
  return typeof value === 'object' && value !== null && typeof (value as { status?: unknown }).status === 'string';
}
