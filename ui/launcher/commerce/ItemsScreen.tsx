import type { Entitlement } from '../../shared/contract/commerce';
import { StatePanel } from '../../shared/kit/StatePanel';
import { platformApi } from '../bridge/platformApi';
import { useLocale } from '../locale/useLocale';
import { ResourceView } from '../view/ResourceView';
import { useResource } from '../view/useResource';
import { deliveryErrorKey, entitlementStatusLabels } from './statusTables';
import { StatusLabelBadge } from './StatusLabelBadge';

// A delivery that has not gone through and has said why.
const deliveryProblem = (item: Entitlement): string | null =>
  item.delivery && item.delivery.status !== 'delivered' && item.delivery.lastError ? item.delivery.lastError : null;

// What the account owns: every item with where it applies, how long it lasts and its state.
export function ItemsScreen() {
  const { t, date } = useLocale();
  const items = useResource(() => platformApi.me.entitlements());

  const card = (item: Entitlement) => {
    const problem = deliveryProblem(item);
    return (
      <li key={item.id} className="kv-card kv-card-tight kv-row kv-between shop-item">
        {/* paragraphs, which the web view's accessibility tree keeps in a flex column */}
        <div className="kv-stack">
          <p>
            <strong>{item.title}</strong>
          </p>
          <p className="kv-faint">
            {item.serverName ?? t('items.allServers')} ·{' '}
            {item.expiresAt ? t('items.until', { date: date(item.expiresAt, true) }) : t('common.permanent')}
          </p>
          {problem && <p className="shop-item-problem">{t(deliveryErrorKey(problem))}</p>}
        </div>
        <StatusLabelBadge table={entitlementStatusLabels} status={item.status} />
      </li>
    );
  };

  return (
    <div className="kv-stack">
      <div>
        <h1>{t('nav.items')}</h1>
        <p className="lead">{t('items.lead')}</p>
      </div>
      <ResourceView
        level={2}
        s={items}
        isEmpty={(data) => data.length === 0}
        empty={<StatePanel icon="gift" level={2} title={t('items.empty')} />}
      >
        {(data) => (
          <ul className="kv-stack shop-list">
            {data.map(card)}
          </ul>
        )}
      </ResourceView>
    </div>
  );
}
