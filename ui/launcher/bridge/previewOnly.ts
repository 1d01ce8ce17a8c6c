import { getLocaleHelpers } from '../locale/localeHelpers';
import type { CommandError } from './commands';

// What a command that needs the launcher answers in the browser preview: a rejection, at once.
export function previewOnly<T>(): Promise<T> {
  const error: CommandError = { code: 'preview', message: getLocaleHelpers().t('preview.appOnly') };
  return Promise.reject(error);
}
