// News API: the news list (open to guests) and, for the signed-in account, how many items appeared since
// it last looked and the call that marks them seen.
import { apiRoute } from './api/api-route.mjs';
import { newsList, unreadNews } from './api/news.mjs';
import { invalid, noContent } from './api/reply.mjs';

export default function register(platform) {
  apiRoute(
    platform,
    'GET',
    '/news',
    ({ url, locale }) => {
      const raw = url.searchParams.get('limit');
      const limit = raw === null || raw === '' ? 20 : Number(raw);
      if (!Number.isInteger(limit) || limit < 1 || limit > 50) throw invalid({ limit: 'limit' });
      return newsList(platform, locale).slice(0, limit);
    },
    { guest: true },
  );

  apiRoute(platform, 'GET', '/me/news/unread', ({ account }) => unreadNews(platform, account));

  apiRoute(platform, 'POST', '/me/news/seen', ({ account, now }) => {
    account.newsSeenAt = now;
    return noContent();
  });
}
