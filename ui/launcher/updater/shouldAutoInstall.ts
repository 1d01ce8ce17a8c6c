import type { UpdateCheck } from '../bridge/commands';

// A release found by an automatic check is installed without a click, once: a version whose automatic
// install already ran (and so failed, or the launcher would have been replaced) is left to the user.
export function shouldAutoInstall(lastAutoInstalled: string | null, check: UpdateCheck): boolean {
  return (
    check.configured &&
    check.available &&
    typeof check.version === 'string' &&
    check.version !== '' &&
    check.version !== lastAutoInstalled
  );
}
