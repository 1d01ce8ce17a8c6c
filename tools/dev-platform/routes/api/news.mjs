// News as the API answers them: newest first, in the asked language when an item has it, else in
// Ukrainian. Publication times are fixed when the stand-in starts, so "new since" stays meaningful.
import { news } from '../../data/news.mjs';
import { answerLang, textIn } from './locale.mjs';
import { world } from './world.mjs';

const publishedAt = (platform, item) => world(platform).startedAt - item.ago;

/** @returns {import('../../../../ui/shared/contract').NewsItem[]} */
export function newsList(platform, locale) {
  return [...news]
    .sort((a, b) => a.ago - b.ago)
    .map((item) => {
      const lang = answerLang(item.title, locale, item.lang);
      return {
        id: item.id,
        slug: item.slug,
        kind: item.kind,
        title: textIn(item.title, lang, item.lang),
        summary: textIn(item.summary, lang, item.lang),
        body: textIn(item.body, lang, item.lang),
        gameId: item.gameId,
        publishedAt: new Date(publishedAt(platform, item)).toISOString(),
        isDemo: item.isDemo,
        lang,
      };
    });
}

/** News published after the account last looked (or, never having looked, after it was created). */
export function unreadNews(platform, acc) {
  const since = acc.newsSeenAt ?? Date.parse(acc.user.createdAt);
  return {
    count: news.filter((item) => publishedAt(platform, item) > since).length,
    since: new Date(since).toISOString(),
  };
}
