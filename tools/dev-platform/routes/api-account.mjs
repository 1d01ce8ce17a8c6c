// The signed-in account: GET /me and the profile editor's PATCH /me.
import { apiRoute } from './api/api-route.mjs';
import { currentUserView, updateProfile } from './api/profile.mjs';
import { jsonBody } from './api/reply.mjs';

export default function register(platform) {
  apiRoute(platform, 'GET', '/me', ({ account, now }) => currentUserView(account, now));

  apiRoute(platform, 'PATCH', '/me', ({ account, body, now }) => {
    updateProfile(account, jsonBody(body));
    return currentUserView(account, now);
  });
}
