import { useEffect, useId } from 'react';
import type { ServerDetail } from '../../shared/contract/servers';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { gameName } from '../../shared/servers/gameNames';
import { bridge } from '../bridge/bridge';
import type { GameDetection } from '../bridge/commands';
import { inApp } from '../bridge/inApp';
import { useLocale } from '../locale/useLocale';
import type { UiSession } from '../session/UiSession';
import { LiveRegion } from '../view/LiveRegion';
import { useResource } from '../view/useResource';
import { AddressCopy } from './AddressCopy';
import { isPingable, isServerFull, launchEligibility, type LaunchCaution } from './eligibility';
import { LaunchResult } from './LaunchResult';
import { PingBadge } from './PingBadge';
import { ReadinessList } from './ReadinessList';
import { useLauncher } from './useLauncher';
import { usePings } from './usePings';

export interface LaunchPanelProps {
  srv: ServerDetail;
  session: Pick<UiSession, 'me'>;
}

function detectionFacts(det: GameDetection | null, gameId: string) {
  if (!det) return null;
  const game = det.games.find((g) => g.gameId === gameId);
  return { steamFound: det.steamFound, gameInstalled: game ? game.installed : null };
}

// Detection is only worth asking for a live server that starts through Steam; it is asked again whenever
// the window regains focus, so installing Steam or the game and coming back updates the panel.
function useGameDetection(active: boolean) {
  const detection = useResource(() => bridge.detectGames(), [], active);
  const { reload } = detection;
  useEffect(() => {
    if (!active) return;
    const onFocus = () => void reload();
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [active, reload]);
  return detection.data;
}

export function LaunchPanel({ srv, session }: LaunchPanelProps) {
  const { t, relative } = useLocale();
  const cautionId = useId();
  const live = !srv.isDemo && srv.status.source === 'live';
  const det = useGameDetection(inApp && live && srv.gameId !== 'minecraft');
  const eligibility = launchEligibility({
    demo: srv.isDemo,
    source: srv.status.source,
    online: srv.status.online,
    stale: srv.status.stale,
    maintenanceActive: srv.maintenance?.active === true,
    restricted: !!srv.restricted,
    inApp,
    detection: detectionFacts(det, srv.gameId),
  });
  const launcher = useLauncher();
  const pingable = inApp && isPingable(srv);
  const ping = usePings([srv], pingable).get(srv.id);
  const { demoted, enabled } = eligibility;

  const cautionText: Record<LaunchCaution, string> = {
    stale: t('launch.caution.stale', { when: relative(srv.status.checkedAt) }),
    offline: t('launch.caution.offline'),
    maintenance: t('launch.caution.maintenance'),
    steam: t('launch.caution.steam'),
    game: t('launch.caution.game', { game: gameName(srv.gameId) }),
  };

  return (
    <div className="kv-card kv-stack">
      <Button
        size="lg"
        block
        icon="play"
        variant={demoted ? 'secondary' : 'primary'}
        loading={launcher.busyId === srv.id}
        disabled={!enabled || (launcher.globallyBusy && launcher.busyId !== srv.id)}
        aria-describedby={demoted ? cautionId : undefined}
        onClick={() => void launcher.launch(srv)}
      >
        {demoted && enabled ? t('launch.tryAnyway') : t('launch.play')}
      </Button>
      {demoted && (
        <div id={cautionId}>
          <Notice tone="warning">
            {eligibility.cautions.map((caution) => (
              <span key={caution} className="launch-caution">
                {cautionText[caution]}
              </span>
            ))}
          </Notice>
        </div>
      )}
      {srv.restricted && <Notice tone="warning">{t('launch.banned', { code: srv.restricted.code })}</Notice>}
      {det && <ReadinessList det={det} gameId={srv.gameId} />}
      {isServerFull(srv) && <Notice tone="warning">{t('launch.full')}</Notice>}
      {pingable && (
        <div className="kv-row kv-between kv-small launch-ping">
          <p className="kv-muted">{t('ping.yours')}</p>
          {ping === undefined ? (
            <p className="kv-faint">{t('ping.measuring')}</p>
          ) : ping === 'unknown' ? (
            <p className="kv-faint">{t('ping.failed')}</p>
          ) : (
            <PingBadge ms={ping} />
          )}
        </div>
      )}
      {!live && <p className="kv-faint kv-flush kv-small">{t(srv.isDemo ? 'launch.demo' : 'launch.notChecked')}</p>}
      <LiveRegion>{launcher.last && <LaunchResult last={launcher.last} named={false} />}</LiveRegion>
      {srv.address && <AddressCopy address={srv.address} />}
      {!session.me && <p className="kv-faint kv-flush kv-small">{t('launch.signInHint')}</p>}
    </div>
  );
}
