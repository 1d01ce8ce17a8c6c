import { ApiError } from '../../shared/api/ApiError';
import { getLocaleHelpers } from '../locale/localeHelpers';

// Any failure as a text for the user, in the current language. Never throws.
export function errorText(error: unknown): string {
  const helpers = getLocaleHelpers();
  if (error instanceof ApiError) return error.isNetwork ? helpers.t('error.noConnection') : error.message;
  if (typeof error === 'object' && error !== null && 'message' in error) {
    const { code, message } = error as { code?: unknown; message: unknown };
    return helpers.native(code === undefined || code === null ? undefined : String(code), String(message));
  }
  return helpers.t('error.generic');
}

// No connection, or the platform's gateway reporting the service down: the screens' offline forms.
export function isUnavailableError(error: unknown): boolean {
  return error instanceof ApiError && error.isUnavailable;
}

// A reply that came back but could not be read as its record: the platform answered, so asking again
// right away may well give the same.
export function isInvalidReplyError(error: unknown): boolean {
  return error instanceof ApiError && error.code === 'bad_response';
}

export function isUnauthorizedError(error: unknown): boolean {
  return error instanceof ApiError && error.status === 401;
}
