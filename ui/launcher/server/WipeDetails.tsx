import type { ServerDetail } from '../../shared/contract/servers';
import { dropPastNextWipe } from '../../shared/contract/wipe';
import { formatWipeTime } from '../../shared/i18n/format';
import { useLocale } from '../locale/useLocale';
import { langAttr } from '../view/langAttr';

type WipeSource = Pick<ServerDetail, 'wipe' | 'wipeInfo'>;

// What remains worth telling: a next wipe that has already passed is dropped.
function wipeTimes(srv: WipeSource) {
  const info = dropPastNextWipe(srv.wipeInfo);
  return info && (info.lastAt !== null || info.nextAt !== null) ? info : null;
}

export function hasWipeDetails(srv: WipeSource): boolean {
  return srv.wipe !== null || wipeTimes(srv) !== null;
}

// The wipe row: the server's own description of its wipes, the last wipe and the next one, each with
// where its time comes from.
export function WipeDetails({ srv }: { srv: WipeSource & Pick<ServerDetail, 'lang'> }) {
  const { t, ui, relative, locale } = useLocale();
  const info = wipeTimes(srv);
  return (
    <>
      {srv.wipe?.description && <p className="wipe-line" lang={langAttr(srv.lang)}>{srv.wipe.description}</p>}
      {info?.lastAt && (
        <p className="wipe-line">
          {t('server.lastWipe')}: {relative(info.lastAt)}
          <span className="wipe-source kv-faint">{ui('server.wipeFromServer')}</span>
        </p>
      )}
      {info?.nextAt && (
        <p className="wipe-line">
          {ui('server.wipeNextOnly', { when: formatWipeTime(info.nextAt, locale) })}
          {info.nextForced && ` (${ui('server.wipeForced')})`}
          <span className="wipe-source kv-faint">
            {ui(info.nextSource === 'manual' ? 'server.wipeManual' : 'server.wipeFromSchedule')}
          </span>
        </p>
      )}
    </>
  );
}
