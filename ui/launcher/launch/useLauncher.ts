import { useCallback, useState, useSyncExternalStore } from 'react';
import type { ServerDetail, ServerListItem } from '../../shared/contract/servers';
import { bridge } from '../bridge/bridge';
import type { LaunchOutcome } from '../bridge/commands';
import { nativeErrorText } from '../bridge/errors';
import { isLaunchLocked, releaseLaunchLock, subscribeLaunchLock, takeLaunchLock } from './launchLock';

export type LaunchedServer = ServerListItem | ServerDetail;

export interface LastLaunch {
  server: LaunchedServer;
  // null after an error
  result: LaunchOutcome | null;
  // empty after success
  err: string;
}

export interface LaunchState {
  busyId: string | null;
  globallyBusy: boolean;
  last: LastLaunch | null;
  launch: (server: LaunchedServer) => Promise<void>;
  clear: () => void;
}

// Each caller keeps its own busy server and last attempt; the lock they share lets only one launch run.
export function useLauncher(): LaunchState {
  const globallyBusy = useSyncExternalStore(subscribeLaunchLock, isLaunchLocked);
  const [busyId, setBusyId] = useState<string | null>(null);
  const [last, setLast] = useState<LastLaunch | null>(null);

  const launch = useCallback(async (server: LaunchedServer) => {
    if (!takeLaunchLock()) return;
    setBusyId(server.id);
    setLast(null);
    try {
      const result = await bridge.launch(server.id);
      setLast({ server, result, err: '' });
    } catch (error) {
      setLast({ server, result: null, err: nativeErrorText(error) });
    } finally {
      setBusyId(null);
      releaseLaunchLock();
    }
  }, []);

  const clear = useCallback(() => setLast(null), []);
  return { busyId, globallyBusy, last, launch, clear };
}
