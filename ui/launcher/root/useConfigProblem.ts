import { useEffect, useState } from 'react';
import { bridge } from '../bridge/bridge';

export interface ConfigProblem {
  message: string;
  detail: string | null;
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

// Asked once: a build whose service addresses are wrong cannot work at all, and says so.
export function useConfigProblem(): ConfigProblem | null {
  const [problem, setProblem] = useState<ConfigProblem | null>(null);
  useEffect(() => {
    bridge.appInfo().then(
      (info) => {
        if (info && nonEmptyText(info.configError)) {
          setProblem({ message: info.configError, detail: nonEmptyText(info.configDetail) ? info.configDetail : null });
        }
      },
      () => {},
    );
  }, []);
  return problem;
}
