import './news.css';
import { useState } from 'react';
import type { NewsItem } from '../../shared/contract/news';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { StatePanel } from '../../shared/kit/StatePanel';
import { bridge } from '../bridge/bridge';
import { nativeErrorText } from '../bridge/errors';
import { platformApi } from '../bridge/platformApi';
import { currentLocale } from '../locale/localeStore';
import { pageStorage } from '../locale/storage';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { ResourceView } from '../view/ResourceView';
import { useResource } from '../view/useResource';
import { writeNewsCache } from './newsCache';
import { NewsArticle } from './NewsArticle';
import { useNewsVisit } from './useNewsVisit';
import { useSavedNews } from './useSavedNews';

export const NEWS_LIMIT = 50;

export interface NewsScreenProps {
  session: UiSession;
}

// Only a reply that passed the client's check becomes the saved copy; anything else is an invalid response
// and leaves the copy as it was.
async function loadNews(): Promise<NewsItem[]> {
  const locale = currentLocale();
  const items = await platformApi.news.list({ limit: NEWS_LIMIT });
  writeNewsCache(locale, items, new Date(), pageStorage());
  return items;
}

export function NewsScreen({ session }: NewsScreenProps) {
  const { t, locale, relative } = useLocale();
  const news = useResource(loadNews);
  const isNew = useNewsVisit(session, news.data !== null);
  const saved = useSavedNews(news, locale);
  const [openId, setOpenId] = useState<string | null>(null);
  const [linkError, setLinkError] = useState<{ id: string; message: string } | null>(null);

  const renderList = (items: readonly NewsItem[]) => (
    <div className="news-list">
      {items.map((item) => (
        <NewsArticle
          key={item.id}
          n={item}
          isNew={isNew(item)}
          open={openId === item.id}
          error={linkError?.id === item.id ? linkError.message : ''}
          onToggle={() => {
            setLinkError(null);
            setOpenId((current) => (current === item.id ? null : item.id));
          }}
          onOpenSite={() => {
            setLinkError(null);
            bridge
              .openSite(`/news/${encodeURIComponent(item.slug)}`)
              .catch((error: unknown) => setLinkError({ id: item.id, message: nativeErrorText(error) }));
          }}
        />
      ))}
    </div>
  );

  return (
    <>
      <div className="news-page-head">
        <div>
          <h1>{t('nav.news')}</h1>
          <p className="lead">{t('news.lead')}</p>
        </div>
        <Button variant="secondary" size="sm" loading={news.loading} onClick={() => void news.reload()}>
          {t('common.refresh')}
        </Button>
      </div>
      {saved ? (
        <>
          <div className="news-saved" role="status" aria-live="polite">
            <Notice tone="info">{t('news.saved', { when: relative(saved.at) })}</Notice>
          </div>
          {renderList(saved.items)}
        </>
      ) : (
        <ResourceView
          level={2}
          s={news}
          isEmpty={(items) => items.length === 0}
          empty={<StatePanel icon="news" level={2} title={t('news.empty')} />}
        >
          {renderList}
        </ResourceView>
      )}
    </>
  );
}
