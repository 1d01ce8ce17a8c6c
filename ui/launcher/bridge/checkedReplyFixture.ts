import { createApiClient } from '../../shared/api/createApiClient';
import { invalidReplyText } from './invalidReplyText';

// For screen tests: a client whose every request answers 200 with this body, checked as the launcher's own
// client checks it, so a test can hand a screen a reply of the wrong shape.
export function clientReplying(json: unknown) {
  return createApiClient(async () => ({ status: 200, json }), { invalidReplyText });
}
