import { Notice } from '../../../shared/kit/Notice';
import { useLocale } from '../../locale/useLocale';
import type { ConfigProblem } from '../useConfigProblem';
import { GateFrame } from './GateFrame';

// A misconfigured build cannot reach the platform at all: nothing else is offered.
export function ConfigGate({ problem }: { problem: ConfigProblem }) {
  const { t } = useLocale();
  return (
    <GateFrame logoSize={44}>
      <Notice tone="danger" title={t('config.title')}>
        {problem.detail !== null ? t('config.body', { detail: problem.detail }) : problem.message}
      </Notice>
    </GateFrame>
  );
}
