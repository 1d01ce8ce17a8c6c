import { createApiClient } from '../../shared/api/createApiClient';
import { currentLocale } from '../locale/localeStore';
import { inApp } from './inApp';
import { invalidReplyText } from './invalidReplyText';
import { inAppTransport, previewTransport } from './transports';

// The one platform client of the launcher; every request carries the language in force at that moment.
export const platformApi = createApiClient(inApp ? inAppTransport : previewTransport, {
  locale: currentLocale,
  invalidReplyText,
});
