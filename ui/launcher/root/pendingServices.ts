import type { UpdaterState } from '../session/UiSession';

// The updater is a module of its own. Until it is part of this build, the root hands every screen its
// resting state: no update known.
const resolved = () => Promise.resolve();

export const restingUpdater: UpdaterState = {
  info: null,
  checking: false,
  installing: false,
  checkError: '',
  installError: '',
  check: resolved,
  install: resolved,
};

export function useUpdater(): UpdaterState {
  return restingUpdater;
}
