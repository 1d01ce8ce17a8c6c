// Local storage is the interface's only persistent store. It may be disabled, full or denied: every access
// goes through these guards, which treat a failure as "nothing stored" and ignore failed writes.
export function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStored(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // not remembered; nothing else depends on it
  }
}

// The page's local storage itself, for code that reads and writes through a storage it is given; none
// when even reaching it throws.
export function pageStorage(): Storage | null {
  try {
    return window.localStorage ?? null;
  } catch {
    return null;
  }
}
