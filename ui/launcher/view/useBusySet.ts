import { useCallback, useState } from 'react';

export interface BusySet {
  busy: ReadonlySet<string>;
  add: (id: string) => void;
  remove: (id: string) => void;
}

// Ids with a request running. Every change makes a new set so that the component re-renders; add and
// remove keep their identity across renders.
export function useBusySet(): BusySet {
  const [busy, setBusy] = useState<ReadonlySet<string>>(() => new Set());
  const add = useCallback((id: string) => setBusy((prev) => new Set(prev).add(id)), []);
  const remove = useCallback(
    (id: string) =>
      setBusy((prev) => {
        const next = new Set(prev);
        next.delete(id);
        return next;
      }),
    [],
  );
  return { busy, add, remove };
}
