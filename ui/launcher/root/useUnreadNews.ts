import { useCallback, useEffect, useRef, useState } from 'react';
import { platformApi } from '../bridge/platformApi';

export const UNREAD_REFRESH_MS = 300_000;

interface UnreadRecord {
  count: number;
  since: string;
  userId: string;
}

export interface UnreadNews {
  news: { count: number; since: string } | null;
  markNewsSeen: () => void;
}

// The signed-in user's unread news, asked for when the account changes and again on window focus once
// five minutes have passed. Requests are numbered: only the newest reply counts.
export function useUnreadNews(userId: string | null): UnreadNews {
  const [record, setRecord] = useState<UnreadRecord | null>(null);
  const number = useRef(0);
  const lastRequestAt = useRef(0);

  const request = useCallback((forUser: string) => {
    const mine = ++number.current;
    lastRequestAt.current = Date.now();
    platformApi.news.unread().then(
      // the client hands over only a reply that matches the unread record
      ({ count, since }) => {
        if (mine === number.current) setRecord({ count, since, userId: forUser });
      },
      () => {},
    );
  }, []);

  useEffect(() => {
    if (userId === null) return;
    request(userId);
    const onFocus = () => {
      if (Date.now() - lastRequestAt.current > UNREAD_REFRESH_MS) request(userId);
    };
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [userId, request]);

  const markNewsSeen = useCallback(() => {
    if (userId === null) return;
    // a count still on its way would bring the old number back
    number.current++;
    setRecord((current) => (current && current.userId === userId ? { ...current, count: 0 } : current));
    platformApi.news.markSeen().catch(() => null);
  }, [userId]);

  const mine = record !== null && record.userId === userId;
  return { news: mine ? { count: record.count, since: record.since } : null, markNewsSeen };
}
