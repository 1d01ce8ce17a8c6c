import { useId } from 'react';
import type { PaymentMethod } from '../../shared/contract/enums';
import { Notice } from '../../shared/kit/Notice';
import { radioGroupKeys } from '../../shared/kit/radioGroupKeys';
import { useLocale } from '../locale/useLocale';
import { methodLabel } from './methodLabel';
import { cryptoNotes, methodHints } from './statusTables';

export interface PaymentMethodsProps {
  methods: readonly PaymentMethod[];
  value: PaymentMethod;
  onChange: (method: PaymentMethod) => void;
  disabled?: boolean;
}

// The choice between the offered methods; with one method there is nothing to choose.
export function PaymentMethods({ methods, value, onChange, disabled = false }: PaymentMethodsProps) {
  const { t } = useLocale();
  const id = useId();
  if (methods.length < 2) return null;
  const noteId = `${id}-crypto-note`;
  return (
    <fieldset className="pay-methods" disabled={disabled} {...radioGroupKeys}>
      <legend>{t('method.legend')}</legend>
      <div className="pay-method-list">
        {methods.map((method) => (
          <label key={method} className="pay-method">
            <input
              type="radio"
              name={`${id}-method`}
              value={method}
              checked={value === method}
              onChange={() => onChange(method)}
              aria-describedby={method === 'crypto' && value === 'crypto' ? noteId : undefined}
            />
            <span className="pay-method-text">
              <strong>{methodLabel(t, method)}</strong>
              {Object.hasOwn(methodHints, method) && <span>{t(methodHints[method])}</span>}
            </span>
          </label>
        ))}
      </div>
      {value === 'crypto' && (
        <div className="pay-method-note">
          <Notice tone="info">
            {/* the list itself describes the method: the web view leaves out what lies inside a note */}
            <ul id={noteId}>
              {cryptoNotes.map((key) => (
                <li key={key}>{t(key)}</li>
              ))}
            </ul>
          </Notice>
        </div>
      )}
    </fieldset>
  );
}
