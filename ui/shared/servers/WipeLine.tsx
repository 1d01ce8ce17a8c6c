import type { Locale } from '../contract/enums';
import type { WipeInfo } from '../contract/servers';
import { dropPastNextWipe, wipeFlags } from '../contract/wipe';
import { formatWipeTime } from '../i18n/format';
import type { SiteTranslator } from '../i18n/makeTranslator';
import { Badge } from '../kit/Badge';
import { Icon } from '../kit/Icon';
import { RelativeTime } from './RelativeTime';
import { spliceTemplate } from './spliceTemplate';

export interface WipeLineProps {
  info: WipeInfo | null;
  demo: boolean;
  t: SiteTranslator;
  locale: Locale;
}

// When the server was last wiped and when it wipes next, with where each time comes from.
export function WipeLine({ info: given, demo, t, locale }: WipeLineProps) {
  const info = dropPastNextWipe(given);
  if (!info || (info.lastAt === null && info.nextAt === null)) return null;
  const { lastAt, nextAt } = info;
  const flags = wipeFlags(info, demo);
  const sources: string[] = [];
  if (lastAt !== null) sources.push(t('server.wipeFromServer'));
  if (nextAt !== null) sources.push(t(info.nextSource === 'manual' ? 'server.wipeManual' : 'server.wipeFromSchedule'));
  const hint = sources.join('. ');
  return (
    <>
      <div className="kv-server-wipe" title={hint}>
        <Icon name="clock" size={14} />
        <span>
          {lastAt !== null && spliceTemplate(t('server.wipeAgo'), 'ago', <RelativeTime iso={lastAt} locale={locale} />)}
          {lastAt !== null && nextAt !== null && ' · '}
          {nextAt !== null &&
            spliceTemplate(
              t(lastAt !== null ? 'server.wipeNext' : 'server.wipeNextOnly'),
              'when',
              <time dateTime={nextAt}>{formatWipeTime(nextAt, locale)}</time>,
            )}
          {nextAt !== null && info.nextForced && ` (${t('server.wipeForced')})`}
          <span className="kv-visually-hidden"> ({hint})</span>
        </span>
      </div>
      {(flags.soon || flags.recent) && (
        <div className="kv-row kv-gap-6">
          {flags.soon && <Badge tone="warning">{t('server.wipeSoon')}</Badge>}
          {flags.recent && <Badge tone="info">{t('server.wipeRecent')}</Badge>}
        </div>
      )}
    </>
  );
}
