import { memo } from 'react';
import type { ServerListItem } from '../../shared/contract/servers';
import { ServerCard } from '../../shared/servers/ServerCard';
import { useLocale } from '../locale/useLocale';
import { AppLink } from './AppLink';
import { CardActions } from './CardActions';

export interface GridCardProps {
  server: ServerListItem;
  saved: boolean;
  favoriteBusy: boolean;
  launching: boolean;
  blocked: boolean;
  onFavorite: (server: ServerListItem) => void;
  onPlay: (server: ServerListItem) => void;
  openServer: (server: ServerListItem) => void;
}

// One card of the grid. It draws again only when its own props change; its latency figure follows the
// server's results by itself (CardActions).
export const GridCard = memo(function GridCard(props: GridCardProps) {
  const { locale, ui } = useLocale();
  const { server } = props;
  return (
    <ServerCard
      server={server}
      href={`/${server.slug}`}
      Link={AppLink}
      t={ui}
      locale={locale}
      onFavorite={props.onFavorite}
      favoriteBusy={props.favoriteBusy}
      actions={
        <CardActions
          server={server}
          saved={props.saved}
          launching={props.launching}
          blocked={props.blocked}
          onPlay={props.onPlay}
          openServer={props.openServer}
        />
      }
    />
  );
});
