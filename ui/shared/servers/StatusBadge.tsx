import type { Locale } from '../contract/enums';
import type { Maintenance, ServerStatus } from '../contract/servers';
import { formatDate } from '../i18n/format';
import type { SiteTranslator } from '../i18n/makeTranslator';
import { Badge } from '../kit/Badge';

export interface StatusBadgeProps {
  status: ServerStatus;
  maintenance?: Maintenance | null;
  t: SiteTranslator;
  locale: Locale;
}

// One badge for the server's state; the first rule that matches wins, so illustrative figures are never
// dressed as a live state and maintenance outranks what the last poll said.
export function StatusBadge({ status, maintenance, t, locale }: StatusBadgeProps) {
  if (status.source === 'demo') {
    return (
      <Badge tone="demo" title={t('server.demoHint')}>
        {t('server.demo')}
      </Badge>
    );
  }
  if (maintenance?.active) {
    return (
      <Badge tone="warning" dot title={maintenance.note ?? undefined}>
        {t('server.maintenance')}
      </Badge>
    );
  }
  if (status.source === 'none') {
    return (
      <Badge tone="neutral" dot>
        {t('server.unknown')}
      </Badge>
    );
  }
  if (status.stale) {
    const title = status.checkedAt ? `${t('server.updated')} ${formatDate(status.checkedAt, locale, true)}` : undefined;
    return (
      <Badge tone="warning" dot title={title}>
        {t('server.stale')}
      </Badge>
    );
  }
  if (status.online) {
    return (
      <Badge tone="success" dot live>
        {t('server.online')}
      </Badge>
    );
  }
  return (
    <Badge tone="danger" dot>
      {t('server.offline')}
    </Badge>
  );
}
