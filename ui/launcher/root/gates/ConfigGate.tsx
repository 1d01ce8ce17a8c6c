import { Notice } from '../../../shared/kit/Notice';
import { useLocale } from '../../locale/useLocale';
import type { ConfigProblem } from '../useConfigProblem';
import { GateFrame } from './GateFrame';

// A misconfigured build cannot reach the platform at all: nothing else is offered.
export function ConfigGate({ problem }: { problem: ConfigProblem }) {
  const { t } = useLocale();
  return (
    <GateFrame logoSize={44}>
      {/* the gate's heading for a screen reader, which the notice's title shows to the eye */}
      <h1 className="kv-visually-hidden">{t('config.title')}</h1>
      <Notice tone="danger" title={t('config.title')}>
        {problem.detail !== null ? t('config.body', { detail: problem.detail }) : problem.message}
      </Notice>
    </GateFrame>
  );
}
