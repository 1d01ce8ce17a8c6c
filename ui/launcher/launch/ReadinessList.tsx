import './launch.css';
import { Icon } from '../../shared/kit/Icon';
import { gameName } from '../../shared/servers/gameNames';
import type { GameDetection } from '../bridge/commands';
import { useLocale } from '../locale/useLocale';

export interface ReadinessListProps {
  det: GameDetection;
  gameId: string;
}

function Row({ ok, label, state }: { ok: boolean; label: string; state: string }) {
  return (
    <li data-ok={ok}>
      <Icon name={ok ? 'check' : 'info'} size={14} />
      <span>{label}</span>
      <span className="kv-faint">{state}</span>
    </li>
  );
}

// Whether this computer can start the game: Steam first, then the game inside Steam.
export function ReadinessList({ det, gameId }: ReadinessListProps) {
  const { t } = useLocale();
  const installed = det.games.some((game) => game.gameId === gameId && game.installed);
  return (
    <ul className="readiness" aria-label={t('launch.readiness')}>
      <Row ok={det.steamFound} label="Steam" state={t(det.steamFound ? 'steam.found' : 'steam.notFound')} />
      {det.steamFound && (
        <Row ok={installed} label={gameName(gameId)} state={t(installed ? 'game.installed' : 'game.notInstalled')} />
      )}
    </ul>
  );
}
