export { AddressCopy } from './AddressCopy';
export {
  canQuickPlay,
  isPingable,
  isServerFull,
  launchEligibility,
  type EligibilityInput,
  type LaunchCaution,
  type LaunchEligibility,
} from './eligibility';
export { isLaunchLocked, releaseLaunchLock, subscribeLaunchLock, takeLaunchLock } from './launchLock';
export { LaunchPanel, type LaunchPanelProps } from './LaunchPanel';
export { LaunchResult, type LaunchResultProps } from './LaunchResult';
export { PingBadge, type PingBadgeProps } from './PingBadge';
export { measurePing, pingTone, storedPing, type PingCacheEntry, type PingTone, type PingValue } from './pingStore';
export { ReadinessList, type ReadinessListProps } from './ReadinessList';
export { useLauncher, type LastLaunch, type LaunchedServer, type LaunchState } from './useLauncher';
export { PING_FRESH_MS, PING_PASS_MS, usePing, usePings } from './usePings';
