import { Badge } from '../../shared/kit/Badge';
import { useLocale } from '../locale/useLocale';
import { statusLabel, type StatusLabel } from './statusTables';

export interface StatusLabelBadgeProps {
  table: Readonly<Record<string, StatusLabel>>;
  status: string;
}

export function StatusLabelBadge({ table, status }: StatusLabelBadgeProps) {
  const { t } = useLocale();
  const known = statusLabel(table, status);
  return <Badge tone={known?.tone ?? 'neutral'}>{known ? t(known.label) : status}</Badge>;
}
