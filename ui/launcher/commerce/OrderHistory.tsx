import { useState } from 'react';
import type { Order } from '../../shared/contract/commerce';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { StatePanel } from '../../shared/kit/StatePanel';
import { bridge } from '../bridge/bridge';
import { nativeErrorText } from '../bridge/errors';
import { useLocale } from '../locale/useLocale';
import type { LocaleHelpers } from '../locale/localeHelpers';
import { ResourceView } from '../view/ResourceView';
import type { ResourceState } from '../view/useResource';
import { methodLabel } from './methodLabel';
import { orderStatusLabels } from './statusTables';
import { StatusLabelBadge } from './StatusLabelBadge';

export interface OrderHistoryProps {
  orders: ResourceState<Order[]>;
  // the payment being waited for already has its way back to the page in the banner
  trackedId: string | null;
}

function itemsText(t: LocaleHelpers['t'], order: Order): string {
  if (order.items.length > 0) return order.items.map((item) => item.title).join(', ');
  return order.kind === 'donation' ? t('purchases.donation') : '—';
}

export function OrderHistory({ orders, trackedId }: OrderHistoryProps) {
  const { t, date, money } = useLocale();
  const [reopenError, setReopenError] = useState('');

  const reopen = (url: string) => {
    setReopenError('');
    bridge.openCheckout(url).catch((error: unknown) => setReopenError(nativeErrorText(error)));
  };

  const table = (list: Order[]) => (
    <>
      {reopenError !== '' && <Notice tone="danger">{reopenError}</Notice>}
      <div className="kv-table-wrap">
        <table className="kv-table">
          <caption className="kv-visually-hidden">{t('purchases.historyCaption')}</caption>
          <thead>
            <tr>
              <th scope="col">{t('purchases.col.date')}</th>
              <th scope="col">{t('purchases.col.items')}</th>
              <th scope="col">{t('purchases.col.total')}</th>
              <th scope="col">{t('purchases.col.status')}</th>
            </tr>
          </thead>
          <tbody>
            {list.map((order) => (
              <tr key={order.id}>
                <td className="order-date">{date(order.createdAt, true)}</td>
                <td>{itemsText(t, order)}</td>
                <td>
                  {money(order.totalCents, order.currency)}
                  <div className="kv-faint order-method">
                    {methodLabel(t, order.method)}
                  </div>
                </td>
                <td>
                  <div className="kv-stack order-status">
                    <StatusLabelBadge table={orderStatusLabels} status={order.status} />
                    {order.checkoutUrl && order.id !== trackedId && (
                      <Button
                        variant="secondary"
                        size="sm"
                        icon="external"
                        onClick={() => reopen(order.checkoutUrl as string)}
                      >
                        {t('purchases.openPayment')}
                      </Button>
                    )}
                  </div>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {list.some((order) => order.method === 'crypto') && (
        <p className="kv-faint kv-flush">
          {t('purchases.cryptoRefund')}
        </p>
      )}
    </>
  );

  return (
    <section className="kv-stack">
      <h2>{t('purchases.history')}</h2>
      <ResourceView
        s={orders}
        isEmpty={(data) => data.length === 0}
        empty={<StatePanel icon="cart" title={t('purchases.historyEmpty')} />}
      >
        {table}
      </ResourceView>
    </section>
  );
}
