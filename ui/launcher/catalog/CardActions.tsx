import type { ServerListItem } from '../../shared/contract/servers';
import { Button } from '../../shared/kit/Button';
import { inApp } from '../bridge/inApp';
import { canQuickPlay, isPingable } from '../launch/eligibility';
import { PingBadge } from '../launch/PingBadge';
import { usePing } from '../launch/usePings';
import { useLocale } from '../locale/useLocale';
import { fitToFigure } from './pingSlot';

export interface CardActionsProps {
  server: ServerListItem;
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
export function CardActions({ server, saved, launching, blocked, onPlay, openServer }: CardActionsProps) {
  const { t, ui } = useLocale();
  const name = server.name;
  // Subscribed here, not by the grid: a result draws this card's actions again and nothing else. The
  // stored copy and servers that cannot be pinged show no figure, whatever an earlier measurement left
  // (outside the app nothing is measured).
  const stored = usePing(server.id);
  const ping = !saved && isPingable(server) ? stored : undefined;
  const figure = ping !== undefined && (
    <span className="ping-slot" ref={fitToFigure}>
      <PingBadge ms={ping} />
    </span>
  );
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
        {figure}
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
      {figure}
    </>
  );
}
