import { Button } from '../../shared/kit/Button';
import { Skeleton } from '../../shared/kit/Skeleton';
import { gameName } from '../../shared/servers/gameNames';
import { bridge } from '../bridge/bridge';
import { useLocale } from '../locale/useLocale';
import { DetailPair } from '../view/DetailPair';
import { ResourceView } from '../view/ResourceView';
import { useResource } from '../view/useResource';

// Steam and the supported games as the launcher finds them on this computer.
export function GamesCard() {
  const { t } = useLocale();
  const detection = useResource(bridge.detectGames);
  return (
    <section className="kv-card settings-card">
      <h2>{t('settings.games')}</h2>
      <ResourceView s={detection} skeleton={<Skeleton height={60} />}>
        {(found) => (
          <dl className="kv-kv settings-games">
            <DetailPair
              label="Steam"
              value={found.steamFound ? t('steam.found') : <span className="kv-faint">{t('steam.notFound')}</span>}
              title={found.steamFound ? (found.steamPath ?? undefined) : undefined}
            />
            {found.games.map((game) => (
              <DetailPair
                key={game.gameId}
                label={gameName(game.gameId)}
                value={t(game.installed ? 'game.installed' : 'game.notInstalled')}
                title={game.path ?? undefined}
              />
            ))}
          </dl>
        )}
      </ResourceView>
      <div className="settings-actions">
        <Button variant="ghost" size="sm" loading={detection.loading} onClick={() => void detection.reload()}>
          {t('settings.recheck')}
        </Button>
      </div>
    </section>
  );
}
