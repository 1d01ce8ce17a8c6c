import type { AnchorHTMLAttributes, ComponentType, ReactNode } from 'react';
import type { Locale } from '../contract/enums';
import type { ServerListItem } from '../contract/servers';
import { formatWipeTime } from '../i18n/format';
import { makeTranslator, type SiteTranslator } from '../i18n/makeTranslator';
import { Badge } from '../kit/Badge';
import { buttonClass } from '../kit/Button';
import { GameArt } from '../kit/GameArt';
import { Icon } from '../kit/Icon';
import { CapacityBar } from './CapacityBar';
import { gameName } from './gameNames';
import { RelativeTime } from './RelativeTime';
import { spliceTemplate } from './spliceTemplate';
import { playersText, queueLength, statusFigure, type StatusFigure } from './statusFigure';
import { StatusBadge } from './StatusBadge';
import { WipeLine } from './WipeLine';

export interface CardLinkProps extends AnchorHTMLAttributes<HTMLAnchorElement> {
  href: string;
  className?: string;
  children?: ReactNode;
}

// The web site and the launcher draw links their own way: the caller supplies the component.
export type CardLink = ComponentType<CardLinkProps>;

export interface ServerCardProps {
  server: ServerListItem;
  href: string;
  Link: CardLink;
  onFavorite?: (server: ServerListItem) => void;
  favoriteBusy?: boolean;
  showFavorite?: boolean;
  actions?: ReactNode;
  t?: SiteTranslator;
  locale?: Locale;
}

const DASH = '—';
const defaultTranslator = makeTranslator('uk');

export function ServerCard({
  server,
  href,
  Link,
  onFavorite,
  favoriteBusy = false,
  showFavorite = true,
  actions,
  t = defaultTranslator,
  locale = 'uk',
}: ServerCardProps) {
  const { status, maintenance } = server;
  const figure = statusFigure(status);
  const favorite = server.favorite === true;
  const otherLang = server.lang !== locale ? server.lang : undefined;
  return (
    <article className="kv-card kv-card-interactive kv-server">
      <div className="kv-server-art">
        <GameArt game={server.gameId} seed={server.slug} />
        <div className="kv-server-top">
          <StatusBadge status={status} maintenance={maintenance} t={t} locale={locale} />
          {server.isDemo && status.source !== 'demo' && <Badge tone="demo">{t('server.demo')}</Badge>}
          {server.ownership === 'partner' && <Badge tone="info">{t('server.partner')}</Badge>}
          {showFavorite && onFavorite && (
            <button
              type="button"
              className="kv-icon-btn"
              aria-pressed={favorite}
              aria-label={t(favorite ? 'server.unfavorite' : 'server.favorite')}
              aria-disabled={favoriteBusy ? 'true' : undefined}
              onClick={(event) => {
                event.preventDefault();
                // busy, but not disabled: the heart keeps the keyboard focus while its request runs
                if (!favoriteBusy) onFavorite(server);
              }}
            >
              <Icon name="heart" size={17} fill={favorite ? 'currentColor' : 'none'} />
            </button>
          )}
        </div>
      </div>
      <div className="kv-server-body">
        <Link href={href} className="kv-server-title">
          {server.name}
        </Link>
        {/* The card's lines of text are paragraphs: the web view's accessibility tree leaves out text that
            lies in plain boxes under the card. */}
        <p className="kv-server-meta">
          <span>{gameName(server.gameId)}</span>
          <span>{t(`region.${server.region}`)}</span>
          <span>{server.mode}</span>
        </p>
        {server.wipeInfo && <WipeLine info={server.wipeInfo} demo={server.isDemo} t={t} locale={locale} />}
        {maintenance?.active && (
          <p className="kv-server-line" title={maintenance.note ?? undefined}>
            <Icon name="wrench" size={14} />
            <span>
              {spliceTemplate(
                t('server.maintenanceUntil'),
                'when',
                <time dateTime={maintenance.until}>{formatWipeTime(maintenance.until, locale)}</time>,
              )}
              {maintenance.note && (
                <span className="kv-visually-hidden" lang={maintenance.lang !== locale ? maintenance.lang : undefined}>
                  {' '}
                  ({maintenance.note})
                </span>
              )}
            </span>
          </p>
        )}
        <p className="kv-muted" lang={otherLang}>
          {server.shortDescription}
        </p>
        <CardFigures figure={figure} server={server} t={t} locale={locale} />
        <CapacityBar figure={figure} t={t} />
        {status.source === 'demo' && (
          <p className="kv-faint">
            {t('server.demoHint')}
          </p>
        )}
        <div className="kv-server-foot">
          {actions ?? (
            <Link
              href={href}
              className={buttonClass('secondary', 'sm')}
              aria-label={`${t('server.details')}: ${server.name}`}
            >
              {t('server.details')}
              <Icon name="arrowRight" size={15} />
            </Link>
          )}
        </div>
      </div>
    </article>
  );
}

interface CardFiguresProps {
  figure: StatusFigure;
  server: ServerListItem;
  t: SiteTranslator;
  locale: Locale;
}

function CardFigures({ figure, server, t, locale }: CardFiguresProps) {
  const queue = queueLength(server);
  const checkedAt = server.status.checkedAt;
  return (
    <p className="kv-row kv-between kv-server-figures">
      <span>
        <strong>{playersText(figure, t('server.example'))}</strong>
        {figure.kind === 'stale' && <span className="kv-visually-hidden"> ({t('server.stale')})</span>}
        <span className="kv-faint">
          {' / '}
          {figure.max ?? DASH} {t('server.players')}
        </span>
        {queue > 0 && ` · ${t('server.queue', { n: queue })}`}
      </span>
      <span className="kv-faint">
        {(figure.kind === 'live' || figure.kind === 'stale') && checkedAt && (
          <>
            {t(figure.kind === 'live' ? 'server.updated' : 'server.lastAnswer')}{' '}
            <RelativeTime iso={checkedAt} locale={locale} />
          </>
        )}
        {figure.kind === 'unknown' && t('server.notChecked')}
      </span>
    </p>
  );
}
