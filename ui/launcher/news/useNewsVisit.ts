import { useEffect, useRef, useState } from 'react';
import type { NewsItem } from '../../shared/contract/news';
import type { UiSession } from '../session/UiSession';

// The visit's reference time: the unread record's `since` as first seen on this screen. It never moves
// afterwards, so New marks stay for the whole visit although the news are marked seen at once.
export function useNewsVisit(session: Pick<UiSession, 'me' | 'news' | 'markNewsSeen'>, hasData: boolean) {
  const unreadSince = session.news?.since ?? null;
  const [since, setSince] = useState<string | null>(unreadSince);
  useEffect(() => {
    if (since === null && unreadSince !== null) setSince(unreadSince);
  }, [since, unreadSince]);

  const markSeen = useRef(session.markNewsSeen);
  markSeen.current = session.markNewsSeen;
  const before = useRef({ hasData: false, sinceKnown: false });
  useEffect(() => {
    const sinceKnown = since !== null;
    const previous = before.current;
    before.current = { hasData, sinceKnown };
    // the list arrived while the time was known, or the time became known while the list was shown
    if (hasData && sinceKnown && (!previous.hasData || !previous.sinceKnown)) markSeen.current();
  }, [hasData, since]);

  const reference = since === null ? NaN : Date.parse(since);
  const signedIn = session.me !== null;
  return (item: NewsItem) => signedIn && Date.parse(item.publishedAt) > reference;
}
