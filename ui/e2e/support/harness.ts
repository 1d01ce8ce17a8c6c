import { afterAll, afterEach, beforeAll, expect, inject } from 'vitest';
import { openLauncher, type LauncherOptions, type LauncherPage } from './launcher';
import { startStandInProcess, type StandInProcess } from './standInProcess';
import { serveBuild, type StaticServer } from './staticServer';

export interface OpenedLauncher extends LauncherPage {
  standIn: StandInProcess;
}

// One build server per test file; each test gets a stand-in of its own (accounts change as tests act)
// and a fresh browser profile (so local storage starts empty).
export function useLauncherHarness() {
  let server: StaticServer;
  const opened: OpenedLauncher[] = [];
  beforeAll(async () => {
    server = await serveBuild(inject('buildDir'));
  });
  afterEach(async () => {
    const errors: string[] = [];
    for (const launcher of opened.splice(0)) {
      errors.push(...launcher.pageErrors);
      await launcher.browser.close();
      await launcher.standIn.close();
    }
    expect(errors, 'uncaught errors in the page').toEqual([]);
  });
  afterAll(async () => {
    await server?.close();
  });
  return {
    open: async (options: LauncherOptions = {}): Promise<OpenedLauncher> => {
      const standIn = await startStandInProcess();
      try {
        const launcher = { ...(await openLauncher(server.origin, standIn, options)), standIn };
        opened.push(launcher);
        return launcher;
      } catch (error) {
        await standIn.close();
        throw error;
      }
    },
  };
}

export interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}
