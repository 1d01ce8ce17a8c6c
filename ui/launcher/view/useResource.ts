import { useCallback, useEffect, useRef, useState } from 'react';
import { useLocaleCode } from '../locale/useLocale';

export interface ResourceState<T> {
  data: T | null;
  error: unknown;
  loading: boolean;
  // Settles (always resolves) once its request has ended, been superseded or skipped.
  reload: () => Promise<void>;
  setData: (next: T | null | ((current: T | null) => T | null)) => void;
}

interface Held<T> {
  data: T | null;
  error: unknown;
  loading: boolean;
  // the request identity this state belongs to
  identity: object | null;
}

// A rejection without a value still has to read as a failure.
const EMPTY_FAILURE = Object.freeze({});

function sameInputs(a: readonly unknown[], b: readonly unknown[]): boolean {
  return a.length === b.length && a.every((value, i) => Object.is(value, b[i]));
}

// Loads platform data for a screen. Requests are numbered so that only the newest answer counts; a reload
// with the same inputs keeps the data on screen; a change of inputs or of the language starts afresh.
export function useResource<T>(
  loader: () => Promise<T>,
  dependencies: readonly unknown[] = [],
  enabled = true,
): ResourceState<T> {
  const locale = useLocaleCode();
  const inputs = [enabled, locale, ...dependencies];
  const identityRef = useRef<{ inputs: unknown[]; identity: object } | null>(null);
  if (!identityRef.current || !sameInputs(identityRef.current.inputs, inputs)) {
    identityRef.current = { inputs, identity: {} };
  }
  const identity = identityRef.current.identity;

  const loaderRef = useRef(loader);
  loaderRef.current = loader;
  const counter = useRef(0);
  // the number of the request whose loader is running, 0 when none is
  const running = useRef(0);
  const [held, setHeld] = useState<Held<T>>({ data: null, error: null, loading: false, identity: null });

  const reload = useCallback((): Promise<void> => {
    // A reload kept from an older render (a callback that outlived its inputs) belongs to inputs that are
    // gone: it must neither cancel the current request nor store its answer under the old identity.
    if (identityRef.current?.identity !== identity) return Promise.resolve();
    const request = ++counter.current;
    if (!enabled) return Promise.resolve();
    const isCurrent = () => request === counter.current;
    // Wait for the current script turn to end: a request superseded meanwhile never calls the loader.
    return Promise.resolve().then(async () => {
      if (!isCurrent()) return;
      setHeld((prev) => ({ data: prev.identity === identity ? prev.data : null, error: null, loading: true, identity }));
      running.current = request;
      try {
        const data = await loaderRef.current();
        if (isCurrent()) setHeld({ data, error: null, loading: false, identity });
      } catch (failure) {
        if (!isCurrent()) return;
        setHeld((prev) => ({
          data: prev.identity === identity ? prev.data : null,
          error: failure ?? EMPTY_FAILURE,
          loading: false,
          identity,
        }));
      } finally {
        if (running.current === request) running.current = 0;
      }
    });
  }, [identity, enabled]);
  const latestReload = useRef(reload);
  latestReload.current = reload;

  useEffect(() => {
    void reload();
    // Late answers of this identity are dropped once the inputs change or the component goes away.
    return () => {
      // eslint-disable-next-line react-hooks/exhaustive-deps -- a counter, not a rendered node: bump its live value
      counter.current++;
    };
  }, [reload]);

  const setData = useCallback((next: T | null | ((current: T | null) => T | null)) => {
    const current = identityRef.current?.identity;
    setHeld((prev) => {
      if (prev.identity !== current) return prev;
      const data = typeof next === 'function' ? (next as (c: T | null) => T | null)(prev.data) : next;
      return { ...prev, data };
    });
    // A load on its way may have been read before this change (a reload after a write whose outcome was
    // unknown, then another write that went through): ask again, so the newest answer is read after it.
    if (running.current !== 0 && running.current === counter.current) void latestReload.current();
  }, []);

  if (held.identity !== identity) return { data: null, error: null, loading: enabled, reload, setData };
  return { data: held.data, error: held.error, loading: held.loading, reload, setData };
}
