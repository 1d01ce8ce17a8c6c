import { ApiError } from './ApiError';

// A reply that came but could not be read (not JSON, over the size limit, not the record): the request
// reached the platform, and the reply says nothing about what it did.
export function isUnreadableReply(error: unknown): boolean {
  return error instanceof ApiError && (error.code === 'bad_response' || error.code === 'response_too_large');
}

// A change whose outcome is unknown: the connection failed or timed out after the request may have gone
// out, the reply could not be read, or the platform failed while handling it. The platform may have made
// the change, so what it changed must be read again. Anything else that is not an ApiError (a bug) is
// treated the same way; a refusal with its own answer (4xx) is definite.
export function isOutcomeUnknown(error: unknown): boolean {
  return !(error instanceof ApiError) || error.status === 0 || error.status >= 500 || isUnreadableReply(error);
}
