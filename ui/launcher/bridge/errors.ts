import { getLocaleHelpers } from '../locale/localeHelpers';

export function hasErrorCode(value: unknown, code: string): boolean {
  return typeof value === 'object' && value !== null && 'code' in value && value.code === code;
}

// The text to show for a rejected native command, in the current language. A rejection that is not an
// object with a message (a refusal text of the host, say) gets the generic text.
export function nativeErrorText(error: unknown): string {
  const helpers = getLocaleHelpers();
  if (typeof error !== 'object' || error === null || !('message' in error)) return helpers.t('error.genericShort');
  const { code, message } = error as { code?: unknown; message: unknown };
  return helpers.native(code === undefined || code === null ? undefined : String(code), String(message));
}
