import type { ServerDetail } from '../../shared/contract/servers';
import { Badge } from '../../shared/kit/Badge';
import { GameArt } from '../../shared/kit/GameArt';
import { gameName } from '../../shared/servers/gameNames';
import { StatusBadge } from '../../shared/servers/StatusBadge';
import { useLocale } from '../locale/useLocale';
import { LangBadge } from '../view/LangBadge';

// The server's artwork with its state, name and what it is, over a fade into the page.
export function ServerHero({ srv }: { srv: ServerDetail }) {
  const { t, ui, locale } = useLocale();
  const partner = srv.ownership === 'partner' && srv.partnerName;
  return (
    <div className="hero-art">
      <GameArt game={srv.gameId} seed={srv.slug} />
      <div className="inner">
        <div className="kv-row hero-badges">
          <StatusBadge status={srv.status} maintenance={srv.maintenance} t={ui} locale={locale} />
          {partner && <Badge tone="info">{t('server.partner', { name: srv.partnerName })}</Badge>}
          <LangBadge lang={srv.lang} />
        </div>
        <h1>{srv.name}</h1>
        <p className="kv-faint">
          {gameName(srv.gameId)} · {ui(`region.${srv.region}`)} · {srv.mode}
        </p>
      </div>
    </div>
  );
}
