import './launch.css';
import { useEffect, useId, useRef, useState } from 'react';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { useLocale } from '../locale/useLocale';
import { LiveRegion } from '../view/LiveRegion';

const COPIED_MS = 1_500;

// A server address to type in by hand, with a copy button that confirms for a moment.
export function AddressCopy({ address }: { address: string }) {
  const { t } = useLocale();
  const addressId = useId();
  const [copied, setCopied] = useState(false);
  const [failed, setFailed] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(address);
    } catch {
      setFailed(true);
      return;
    }
    setFailed(false);
    setCopied(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  return (
    <>
      <div className="server-address">
        {/* a paragraph, which the web view's accessibility tree keeps in a row; it also tells what Copy copies */}
        <p id={addressId} className="kv-mono">
          {address}
        </p>
        <Button
          variant="ghost"
          size="sm"
          icon={copied ? 'check' : 'copy'}
          aria-describedby={addressId}
          onClick={() => void copy()}
        >
          {t(copied ? 'common.copied' : 'common.copy')}
        </Button>
        <span className="kv-visually-hidden" aria-live="polite">
          {copied ? t('common.copied') : ''}
        </span>
      </div>
      <LiveRegion>{failed && <Notice tone="danger">{t('common.copyFailed')}</Notice>}</LiveRegion>
    </>
  );
}
