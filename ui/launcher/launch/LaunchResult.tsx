import { Notice } from '../../shared/kit/Notice';
import { gameName } from '../../shared/servers/gameNames';
import { useLocale } from '../locale/useLocale';
import type { LastLaunch } from './useLauncher';

export interface LaunchResultProps {
  last: LastLaunch;
  // prefix the server's name (where several servers share one place for results)
  named: boolean;
}

export function LaunchResult({ last, named }: LaunchResultProps) {
  const { t } = useLocale();
  const name = last.server.name;
  const prefix = named ? t('launch.named', { name }) : '';
  const { result } = last;
  if (result === null) {
    return (
      <Notice tone="danger">
        {prefix}
        {last.err}
      </Notice>
    );
  }
  const address = result.address;
  switch (result.outcome) {
    case 'launchRequested':
      return (
        <Notice tone="success" title={named ? t('launch.requestedNamed', { name }) : t('launch.requested')}>
          {t('launch.requested.body', { address })}
        </Notice>
      );
    case 'clientMissing': {
      const steam = result.missing === 'steam';
      const title =
        prefix + (steam ? t('launch.steamMissing') : t('launch.gameMissing', { game: gameName(last.server.gameId) }));
      return (
        <Notice tone="warning" title={title}>
          {t(steam ? 'launch.installSteam' : 'launch.installGame')} {t('launch.thenRetry', { address })}
        </Notice>
      );
    }
    case 'manual':
      return (
        <Notice tone="info" title={named ? t('launch.manualTitle', { name, address }) : undefined}>
          {result.note}
        </Notice>
      );
    default:
      return null;
  }
}
