// One launch at a time across the whole interface: every Play button reads this lock.
let held = false;
const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

export function isLaunchLocked(): boolean {
  return held;
}

// True when the lock was free and is now taken by the caller.
export function takeLaunchLock(): boolean {
  if (held) return false;
  held = true;
  notify();
  return true;
}

export function releaseLaunchLock(): void {
  held = false;
  notify();
}

export function subscribeLaunchLock(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
