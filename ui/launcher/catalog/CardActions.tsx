import type { ServerListItem } from '../../shared/contract/servers';
import { Button } from '../../shared/kit/Button';
import { inApp } from '../bridge/inApp';
import { canQuickPlay } from '../launch/eligibility';
import { PingBadge } from '../launch/PingBadge';
import type { PingValue } from '../launch/pingStore';
import { useLocale } from '../locale/useLocale';

export interface CardActionsProps {
  server: ServerListItem;
  ping: PingValue | undefined;
  saved: boolean;
  // this card's launch is running
  launching: boolean;
  // a launch of another card is running
  blocked: boolean;
  onPlay: (server: ServerListItem) => void;
  openServer: (server: ServerListItem) => void;
}

// Play straight from the card when nothing calls for a caution; otherwise the way is through the
// server's page, where the cautions are explained.
export function CardActions({ server, ping, saved, launching, blocked, onPlay, openServer }: CardActionsProps) {
  const { t, ui } = useLocale();
  const name = server.name;
  if (!saved && canQuickPlay(server, inApp)) {
    return (
      <>
        <Button
          size="sm"
          icon="play"
          aria-label={t('catalog.playAria', { name })}
          loading={launching}
          disabled={blocked}
          onClick={() => onPlay(server)}
        >
          {t('launch.play')}
        </Button>
        <Button
          size="sm"
          variant="ghost"
          aria-label={t('catalog.detailsAria', { name })}
          onClick={() => openServer(server)}
        >
          {t('catalog.details')}
        </Button>
        <PingBadge ms={ping} />
      </>
    );
  }
  return (
    <>
      <Button
        size="sm"
        variant="secondary"
        icon="info"
        aria-label={server.isDemo ? undefined : t('catalog.detailsAria', { name })}
        onClick={() => openServer(server)}
      >
        {server.isDemo ? t('catalog.details') : ui('server.details')}
      </Button>
      <PingBadge ms={ping} />
    </>
  );
}
