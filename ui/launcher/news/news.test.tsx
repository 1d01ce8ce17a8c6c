import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import type { NewsItem } from '../../shared/contract/news';
import { setLocale } from '../locale/localeStore';
import { clientReplying } from '../bridge/checkedReplyFixture';
import { sessionFixture } from '../root/sessionFixture';
import type { UiSession } from '../session/UiSession';
import { readNewsCache, writeNewsCache } from './newsCache';
import { NewsScreen } from './NewsScreen';

const api = vi.hoisted(() => ({ news: { list: vi.fn() } }));
const native = vi.hoisted(() => ({ openSite: vi.fn() }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));

const flush = () => act(async () => {});
const HOUR = 3_600_000;
const ago = (ms: number) => new Date(Date.now() - ms).toISOString();

function item(id: string, over: Partial<NewsItem> = {}): NewsItem {
  return {
    id,
    slug: `slug-${id}`,
    kind: 'news',
    title: `Title ${id}`,
    summary: `Summary ${id}`,
    body: `Body ${id}`,
    gameId: null,
    publishedAt: ago(HOUR),
    isDemo: false,
    lang: 'en',
    ...over,
  };
}

beforeEach(() => {
  setLocale('en');
  localStorage.clear();
  api.news.list.mockReset();
  native.openSite.mockReset();
});

describe('readNewsCache', () => {
  const write = (value: unknown) => localStorage.setItem('kv_news_en', JSON.stringify(value));
  it.each<[string, unknown]>([
    ['an at that is not a date', { at: 'soon', items: [item('a')] }],
    ['no item list', { at: ago(0) }],
    ['one item with isDemo as text', { at: ago(0), items: [item('a'), { ...item('b'), isDemo: 'true' }] }],
    ['one item with an unparseable date', { at: ago(0), items: [{ ...item('a'), publishedAt: 'x' }] }],
    ['one item with a numeric game', { at: ago(0), items: [{ ...item('a'), gameId: 7 }] }],
    ['a text instead of a copy', 'copy'],
  ])('ignores a copy with %s', (_, value) => {
    write(value);
    expect(readNewsCache('en', localStorage)).toBeNull();
  });

  it('reads back what was written, per language, and nothing without a storage', () => {
    const items = [item('a'), item('b', { gameId: 'rust', kind: 'maintenance' })];
    writeNewsCache('en', items, new Date('2026-03-10T12:00:00Z'), localStorage);
    expect(readNewsCache('en', localStorage)).toEqual({ at: '2026-03-10T12:00:00.000Z', items });
    expect(readNewsCache('es', localStorage)).toBeNull();
    expect(readNewsCache('en', null)).toBeNull();
  });

  it('ignores storage failures', () => {
    const broken = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('full');
      },
    } as unknown as Storage;
    expect(() => writeNewsCache('en', [], new Date(), broken)).not.toThrow();
    expect(readNewsCache('en', broken)).toBeNull();
  });
});

function renderNews(session: UiSession) {
  const view = render(<NewsScreen session={session} />);
  return { ...view, rerenderWith: (next: UiSession) => view.rerender(<NewsScreen session={next} />) };
}

const newMarks = () => screen.queryAllByText('New').length;

describe('New marks', () => {
  it('marks what appeared since the last look, tells the platform once, and keeps the marks', async () => {
    api.news.list.mockResolvedValue([item('a'), item('b'), item('c'), item('old', { publishedAt: ago(72 * HOUR) })]);
    const markNewsSeen = vi.fn();
    const since = ago(24 * HOUR);
    const { rerenderWith } = renderNews(sessionFixture({ news: { count: 3, since }, markNewsSeen }));
    await flush();
    expect(newMarks()).toBe(3);
    expect(markNewsSeen).toHaveBeenCalledTimes(1);
    // the unread record is reset by marking; the visit keeps its reference time
    rerenderWith(sessionFixture({ news: { count: 0, since: ago(0) }, markNewsSeen }));
    await flush();
    expect(newMarks()).toBe(3);
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    await flush();
    expect(markNewsSeen).toHaveBeenCalledTimes(1);
  });

  it('marks seen when the reference time only becomes known after the list', async () => {
    api.news.list.mockResolvedValue([item('a')]);
    const markNewsSeen = vi.fn();
    const { rerenderWith } = renderNews(sessionFixture({ news: null, markNewsSeen }));
    await flush();
    expect(markNewsSeen).not.toHaveBeenCalled();
    rerenderWith(sessionFixture({ news: { count: 1, since: ago(24 * HOUR) }, markNewsSeen }));
    await flush();
    expect(markNewsSeen).toHaveBeenCalledTimes(1);
    expect(newMarks()).toBe(1);
  });

  it('shows a guest no marks and marks nothing seen', async () => {
    api.news.list.mockResolvedValue([item('a')]);
    const markNewsSeen = vi.fn();
    renderNews(sessionFixture({ me: null, hasToken: false, news: null, markNewsSeen }));
    await flush();
    expect(newMarks()).toBe(0);
    expect(markNewsSeen).not.toHaveBeenCalled();
  });
});

describe('articles', () => {
  it('opens one at a time and shows the body as plain text', async () => {
    api.news.list.mockResolvedValue([item('a', { body: '<img src=x onerror=alert(1)>\nline two' }), item('b')]);
    renderNews(sessionFixture());
    await flush();
    const [first, second] = screen.getAllByRole('button', { expanded: false });
    fireEvent.click(first);
    expect(first.getAttribute('aria-expanded')).toBe('true');
    const text = document.querySelector('.news-text')!;
    expect(text.textContent).toBe('<img src=x onerror=alert(1)>\nline two');
    expect(text.querySelector('img')).toBeNull();
    fireEvent.click(second);
    expect(first.getAttribute('aria-expanded')).toBe('false');
    expect(document.querySelectorAll('.news-text')).toHaveLength(1);
  });

  it('opens the item on the web site and shows a failure inside the article', async () => {
    api.news.list.mockResolvedValue([item('a', { slug: 'big news/1' })]);
    native.openSite.mockRejectedValue({ code: 'browser', message: 'Не вдалося відкрити браузер' });
    renderNews(sessionFixture());
    await flush();
    fireEvent.click(screen.getByRole('button', { expanded: false }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Open on the website' })));
    expect(native.openSite).toHaveBeenCalledWith('/news/big%20news%2F1');
    expect(screen.getByRole('alert').textContent).toBe("Couldn't open the browser.");
  });
});

describe('the saved copy', () => {
  it('stands in while offline and goes once the platform answers after an online event', async () => {
    writeNewsCache('en', [item('saved')], new Date(), localStorage);
    api.news.list.mockRejectedValue(new ApiError(0, 'network', 'x'));
    renderNews(sessionFixture());
    await flush();
    await flush();
    expect(screen.getByText('Title saved')).toBeTruthy();
    // announced when it appears, as the other notices are
    expect(screen.getByRole('status').textContent).toMatch(/No connection: showing saved news/);

    api.news.list.mockResolvedValue([item('fresh')]);
    await act(async () => void window.dispatchEvent(new Event('online')));
    await flush();
    expect(screen.getByText('Title fresh')).toBeTruthy();
    expect(screen.queryByText(/showing saved news/)).toBeNull();
    expect(readNewsCache('en', localStorage)?.items.map((n) => n.id)).toEqual(['fresh']);
  });

  // null or an object where the list belongs is no empty news list: it is an invalid response, and the
  // copy of the last good list stays; so does a list of wrong-typed items.
  it.each<[string, unknown]>([
    ['null', null],
    ['an object', { items: [] }],
    ['wrong-typed items', [{ ...item('bad'), isDemo: 'no' }, { ...item('worse'), title: 1 }]],
  ])('treats %s in place of the list as an invalid response and keeps the saved copy', async (_, reply) => {
    writeNewsCache('en', [item('saved')], new Date(), localStorage);
    api.news.list.mockImplementation(() => clientReplying(reply).news.list({ limit: 50 }));
    renderNews(sessionFixture());
    await flush();
    expect(screen.getByRole('heading', { name: "Couldn't load" })).toBeTruthy();
    expect(screen.getByText('The KELU Velka server returned an invalid response.')).toBeTruthy();
    expect(screen.queryByText('No news yet')).toBeNull();
    expect(readNewsCache('en', localStorage)?.items.map((n) => n.id)).toEqual(['saved']);
    // the next time the platform is down, the saved news still stand in
    api.news.list.mockRejectedValue(new ApiError(503, 'unavailable', 'Down'));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Refresh' })));
    await flush();
    expect(screen.getByText('Title saved')).toBeTruthy();
  });

  it('keeps only the items that read as news, on screen and in the copy', async () => {
    const reply = [item('good'), { ...item('bad'), publishedAt: 'soon' }];
    api.news.list.mockImplementation(() => clientReplying(reply).news.list({ limit: 50 }));
    renderNews(sessionFixture());
    await flush();
    expect(screen.getByText('Title good')).toBeTruthy();
    expect(screen.queryByText('Title bad')).toBeNull();
    expect(readNewsCache('en', localStorage)?.items.map((n) => n.id)).toEqual(['good']);
  });

  it('shows the unavailable panel when there is no copy', async () => {
    api.news.list.mockRejectedValue(new ApiError(503, 'unavailable', 'Down'));
    renderNews(sessionFixture());
    await flush();
    expect(screen.getByRole('heading', { name: 'Service temporarily unavailable' })).toBeTruthy();
  });
});
