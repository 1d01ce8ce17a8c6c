import { useEffect, useId, useRef } from 'react';
import type { NewsItem } from '../../shared/contract/news';
import { Badge } from '../../shared/kit/Badge';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { useLocale } from '../locale/useLocale';
import type { LauncherTextKey } from '../texts';
import { LangBadge } from '../view/LangBadge';
import { langAttr } from '../view/langAttr';
import { LiveRegion } from '../view/LiveRegion';

export interface NewsArticleProps {
  n: NewsItem;
  isNew: boolean;
  open: boolean;
  onToggle: () => void;
  onOpenSite: () => void;
  error: string;
}

function kindLabel(kind: string): LauncherTextKey {
  if (kind === 'maintenance') return 'news.kind.maintenance';
  if (kind === 'patch') return 'news.kind.patch';
  return 'news.kind.news';
}

// One news item: its head opens the full text in place. Platform texts are shown as plain text only.
export function NewsArticle({ n, isNew, open, onToggle, onOpenSite, error }: NewsArticleProps) {
  const { t, ui, date } = useLocale();
  const bodyId = useId();
  // the parts the head is named by, each by its id
  const part = useId();
  const head = useRef<HTMLButtonElement>(null);
  const lang = langAttr(n.lang);

  useEffect(() => {
    if (open) head.current?.scrollIntoView?.({ block: 'nearest' });
  }, [open]);

  return (
    <article className="kv-card news-item" data-kind={n.kind} data-open={open} aria-labelledby={`${part}h`}>
      <button
        ref={head}
        type="button"
        className="news-head"
        aria-expanded={open}
        aria-controls={bodyId}
        // Named part by part, in the order shown: read from its content, a screen reader's name runs the
        // badges into each other and into the date. The spaces between the parts, which the flex rows do
        // not show, keep the text a checker reads from the content the same as the name.
        aria-labelledby={`${part}k ${part}n ${part}d ${part}l ${part}t ${part}h ${part}s ${part}a`}
        onClick={onToggle}
      >
        <span className="news-meta">
          <Badge id={`${part}k`} tone={n.kind === 'maintenance' ? 'warning' : 'neutral'}>
            {t(kindLabel(n.kind))}
          </Badge>{' '}
          {isNew && (
            <Badge id={`${part}n`} tone="accent">
              {t('news.new')}
            </Badge>
          )}{' '}
          {n.isDemo && (
            <Badge id={`${part}d`} tone="demo">
              {ui('server.demo')}
            </Badge>
          )}{' '}
          <LangBadge id={`${part}l`} lang={n.lang} />{' '}
          <time id={`${part}t`} className="news-date" dateTime={n.publishedAt}>
            {date(n.publishedAt)}
          </time>
        </span>{' '}
        <span className="news-title" id={`${part}h`} lang={lang}>
          {n.title}
        </span>{' '}
        <span id={`${part}s`} className="news-summary" lang={lang}>
          {n.summary}
        </span>{' '}
        <span id={`${part}a`} className="news-action">{t(open ? 'news.collapse' : 'news.read')}</span>
        <span className="news-chevron" aria-hidden="true" />
      </button>
      <div className="news-body" id={bodyId} hidden={!open}>
        {open && (
          <>
            <p className="news-text" lang={lang}>
              {n.body}
            </p>
            <div>
              <Button variant="secondary" size="sm" icon="external" onClick={onOpenSite}>
                {t('news.openOnSite')}
              </Button>
            </div>
            <LiveRegion>{error && <Notice tone="danger">{error}</Notice>}</LiveRegion>
          </>
        )}
      </div>
    </article>
  );
}
