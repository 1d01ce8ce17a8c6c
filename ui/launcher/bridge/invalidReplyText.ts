import { getLocaleHelpers } from '../locale/localeHelpers';
import { BAD_RESPONSE_MESSAGE } from '../texts/nativeDefaults';

// A success reply of the wrong shape reads exactly as one the native side could not read, in every language.
export function invalidReplyText(): string {
  return getLocaleHelpers().native('bad_response', BAD_RESPONSE_MESSAGE);
}
