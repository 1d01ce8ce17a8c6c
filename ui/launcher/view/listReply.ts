import { ApiError } from '../../shared/api/ApiError';
import { getLocaleHelpers } from '../locale/localeHelpers';
import { BAD_RESPONSE_MESSAGE } from '../texts/nativeDefaults';

// A success reply where the platform promises a list. Anything else (null, an object) is an invalid
// response, reported as the gateway reports an unreadable reply: it must neither read as an empty list
// nor replace a saved copy.
export function requireList<T>(reply: unknown): T[] {
  if (Array.isArray(reply)) return reply as T[];
  throw new ApiError(400, 'bad_response', getLocaleHelpers().native('bad_response', BAD_RESPONSE_MESSAGE));
}
