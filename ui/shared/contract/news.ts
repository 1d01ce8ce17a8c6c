import { z } from 'zod/mini';
import { GameId, Locale, NewsKind } from './enums';
import { Count, Time } from './primitives';

export const NewsItem = z.object({
  id: z.string(),
  slug: z.string(),
  kind: NewsKind,
  title: z.string(),
  summary: z.string(),
  body: z.string(),
  gameId: z.nullable(GameId),
  publishedAt: Time,
  isDemo: z.boolean(),
  lang: Locale,
});
export type NewsItem = z.infer<typeof NewsItem>;

// News published after `since` count as new.
export const NewsUnread = z.object({ count: Count, since: Time });
export type NewsUnread = z.infer<typeof NewsUnread>;
