import type { Maintenance } from '../../shared/contract/servers';
import { formatWipeTime } from '../../shared/i18n/format';
import { Notice } from '../../shared/kit/Notice';
import { useLocale } from '../locale/useLocale';
import { langAttr } from '../view/langAttr';

// Maintenance under way (until when) or planned (from and until), in Kyiv time.
export function MaintenanceNotice({ maintenance }: { maintenance: Maintenance }) {
  const { ui, locale } = useLocale();
  const when = (iso: string) => formatWipeTime(iso, locale);
  const title = maintenance.active
    ? ui('server.maintenanceUntil', { when: when(maintenance.until) })
    : ui('server.maintenancePlanned', { from: when(maintenance.from), until: when(maintenance.until) });
  return (
    <Notice icon="wrench" tone={maintenance.active ? 'warning' : 'info'} title={title}>
      {maintenance.note && <span lang={langAttr(maintenance.lang)}>{maintenance.note} </span>}
      <span className="kv-small">{ui('server.maintenanceNote')}</span>
    </Notice>
  );
}
