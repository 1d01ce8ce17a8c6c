import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import { setLocale } from '../locale/localeStore';
import { ResourceView } from './ResourceView';
import { useResource, type ResourceState } from './useResource';

interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (reason: unknown) => void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

// A loader whose every call waits for the test to answer it.
function scriptedLoader<T>() {
  const calls: Deferred<T>[] = [];
  const loader = vi.fn(() => {
    const d = deferred<T>();
    calls.push(d);
    return d.promise;
  });
  return { loader, calls };
}

const flush = () => act(async () => {});

beforeEach(() => {
  setLocale('en');
});

describe('useResource', () => {
  it('shows only the newest answer when replies arrive out of order', async () => {
    const { loader, calls } = scriptedLoader<string>();
    const { result } = renderHook(() => useResource(loader));
    await flush();
    expect(calls).toHaveLength(1);
    act(() => void result.current.reload());
    await flush();
    expect(calls).toHaveLength(2);
    await act(async () => calls[1].resolve('second'));
    await act(async () => calls[0].resolve('first'));
    expect(result.current).toMatchObject({ data: 'second', error: null, loading: false });
  });

  it('keeps the data while reloading and beside a failure, and clears the failure on the next success', async () => {
    const { loader, calls } = scriptedLoader<string>();
    const { result } = renderHook(() => useResource(loader));
    await flush();
    await act(async () => calls[0].resolve('v1'));
    act(() => void result.current.reload());
    await flush();
    expect(result.current).toMatchObject({ data: 'v1', loading: true, error: null });
    const failure = new ApiError(500, 'boom', 'Boom');
    await act(async () => calls[1].reject(failure));
    expect(result.current).toMatchObject({ data: 'v1', loading: false, error: failure });
    act(() => void result.current.reload());
    await flush();
    await act(async () => calls[2].resolve('v2'));
    expect(result.current).toMatchObject({ data: 'v2', loading: false, error: null });
  });

  it('starts afresh when a dependency or the language changes', async () => {
    const { loader, calls } = scriptedLoader<string>();
    const { result, rerender } = renderHook(({ dep }) => useResource(loader, [dep]), { initialProps: { dep: 'a' } });
    await flush();
    await act(async () => calls[0].resolve('for a'));
    rerender({ dep: 'b' });
    expect(result.current).toMatchObject({ data: null, loading: true, error: null });
    await flush();
    await act(async () => calls[1].resolve('for b'));
    expect(result.current.data).toBe('for b');
    act(() => setLocale('es'));
    expect(result.current).toMatchObject({ data: null, loading: true });
    await flush();
    expect(loader).toHaveBeenCalledTimes(3);
    // the answer of the request made before the change is dropped
    await act(async () => calls[2].resolve('en español'));
    expect(result.current.data).toBe('en español');
  });

  it('never loads while disabled, and its reload still settles', async () => {
    const loader = vi.fn(async () => 'x');
    const { result } = renderHook(() => useResource(loader, [], false));
    await flush();
    expect(result.current).toMatchObject({ data: null, error: null, loading: false });
    await expect(result.current.reload()).resolves.toBeUndefined();
    expect(loader).not.toHaveBeenCalled();
  });

  it('settles a reload that was superseded before its turn, without calling the loader for it', async () => {
    const { loader, calls } = scriptedLoader<number>();
    const { result } = renderHook(() => useResource(loader));
    await flush();
    await act(async () => calls[0].resolve(1));
    let first!: Promise<void>;
    act(() => {
      first = result.current.reload();
      void result.current.reload();
    });
    await flush();
    await expect(first).resolves.toBeUndefined();
    expect(calls).toHaveLength(2);
  });

  it('ignores a reload kept from before the inputs changed: the current load goes on and settles', async () => {
    const { loader, calls } = scriptedLoader<string>();
    const { result, rerender } = renderHook(({ dep }) => useResource(loader, [dep]), { initialProps: { dep: 1 } });
    await flush();
    await act(async () => calls[0].resolve('for 1'));
    const oldReload = result.current.reload;
    rerender({ dep: 2 });
    await flush();
    expect(calls).toHaveLength(2);
    await act(async () => oldReload());
    expect(calls).toHaveLength(2);
    await act(async () => calls[1].resolve('for 2'));
    expect(result.current).toMatchObject({ data: 'for 2', loading: false, error: null });
  });

  it('treats a loader that throws or rejects with nothing as a failure', async () => {
    const throwing = renderHook(() =>
      useResource(() => {
        throw new Error('sync');
      }),
    );
    const empty = renderHook(() => useResource(() => Promise.reject(undefined)));
    await flush();
    expect(throwing.result.current.error).toBeInstanceOf(Error);
    expect(empty.result.current.error).not.toBeNull();
    expect(empty.result.current.loading).toBe(false);
  });

  it('changes data only while the state belongs to the current inputs', async () => {
    const { loader, calls } = scriptedLoader<number[]>();
    const { result, rerender } = renderHook(({ dep }) => useResource(loader, [dep]), { initialProps: { dep: 1 } });
    await flush();
    await act(async () => calls[0].resolve([1]));
    act(() => result.current.setData((list) => [...(list ?? []), 2]));
    expect(result.current.data).toEqual([1, 2]);
    rerender({ dep: 5 });
    act(() => result.current.setData([99]));
    expect(result.current.data).toBeNull();
    await flush();
    await act(async () => calls[1].resolve([5]));
    expect(result.current.data).toEqual([5]);
  });

  // A reload after a write of unknown outcome may be read before a later write goes through; its answer
  // must not undo that write on screen.
  it('asks again when the data changes while a reload is on its way, and shows the newer answer', async () => {
    const { loader, calls } = scriptedLoader<string[]>();
    const { result } = renderHook(() => useResource(loader));
    await flush();
    await act(async () => calls[0].resolve(['a', 'b']));
    act(() => void result.current.reload());
    await flush();
    act(() => result.current.setData((list) => list?.filter((id) => id !== 'b') ?? null));
    expect(result.current.data).toEqual(['a']);
    await flush();
    expect(calls).toHaveLength(3);
    await act(async () => calls[1].resolve(['a', 'b']));
    expect(result.current.data).toEqual(['a']);
    await act(async () => calls[2].resolve(['a']));
    expect(result.current).toMatchObject({ data: ['a'], loading: false });
  });

  it('asks nothing when the data changes with no load on its way', async () => {
    const { loader, calls } = scriptedLoader<string[]>();
    const { result } = renderHook(() => useResource(loader));
    await flush();
    await act(async () => calls[0].resolve(['a', 'b']));
    act(() => result.current.setData(['a']));
    await flush();
    expect(calls).toHaveLength(1);
    expect(result.current.data).toEqual(['a']);
  });
});

function stateOf<T>(over: Partial<ResourceState<T>>): ResourceState<T> {
  return { data: null, error: null, loading: false, reload: vi.fn(async () => {}), setData: vi.fn(), ...over };
}

describe('ResourceView', () => {
  it('shows a labelled placeholder while the first load runs', () => {
    render(<ResourceView s={stateOf({ loading: true })}>{() => 'content'}</ResourceView>);
    expect(screen.getByRole('status', { name: 'Loading…' })).toBeTruthy();
    expect(screen.queryByText('content')).toBeNull();
  });

  it.each([
    [new ApiError(503, 'down', 'Down'), 'Service temporarily unavailable', "Can't reach the KELU Velka server. Check your internet connection."],
    [new ApiError(0, 'network', 'x'), 'Service temporarily unavailable', "Can't reach the KELU Velka server. Check your internet connection."],
    [new ApiError(500, 'boom', 'The platform broke'), "Couldn't load", 'The platform broke'],
    ['weird', "Couldn't load", 'Something went wrong.'],
  ])('shows %s without data as a panel with retry', (error, title, text) => {
    const s = stateOf<string>({ error });
    // under a screen's h1, the panel's title is an h2
    render(<ResourceView s={s} level={2}>{() => 'content'}</ResourceView>);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe(title);
    expect(screen.getByText(text)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(s.reload).toHaveBeenCalledTimes(1);
  });

  it('offers the extra action only on the unavailable panel', () => {
    const extra = <button type="button">Open site</button>;
    const { rerender } = render(
      <ResourceView s={stateOf({ error: new ApiError(502, 'x', 'x') })} unavailableAction={extra}>
        {() => null}
      </ResourceView>,
    );
    expect(screen.getByRole('button', { name: 'Open site' })).toBeTruthy();
    rerender(
      <ResourceView s={stateOf({ error: new ApiError(500, 'x', 'x') })} unavailableAction={extra}>
        {() => null}
      </ResourceView>,
    );
    expect(screen.queryByRole('button', { name: 'Open site' })).toBeNull();
  });

  it('keeps showing held data with a stale warning after a failed reload', () => {
    render(
      <ResourceView s={stateOf({ data: ['a'], error: new ApiError(500, 'x', 'x') })}>
        {(list) => <p>{list.join()}</p>}
      </ResourceView>,
    );
    expect(screen.getByText("Couldn't refresh: showing the last data received.")).toBeTruthy();
    expect(screen.getByText('a')).toBeTruthy();
  });

  it('shows the empty panel, or the given empty content, for an empty result', () => {
    const { rerender } = render(
      <ResourceView s={stateOf({ data: [] as string[] })} isEmpty={(l) => l.length === 0}>
        {() => 'content'}
      </ResourceView>,
    );
    expect(screen.getByRole('heading').textContent).toBe('Nothing here yet');
    rerender(
      <ResourceView s={stateOf({ data: [] as string[] })} isEmpty={(l) => l.length === 0} empty={<p>none</p>}>
        {() => 'content'}
      </ResourceView>,
    );
    expect(screen.getByText('none')).toBeTruthy();
  });

  it('renders nothing without data, error or loading', () => {
    const { container } = render(<ResourceView s={stateOf({})}>{() => 'content'}</ResourceView>);
    expect(container.innerHTML).toBe('');
  });

  it('shows the skeleton again and refetches when the language changes', async () => {
    const loader = vi.fn(async () => ['server']);
    function List() {
      const s = useResource(loader);
      return <ResourceView s={s}>{(list) => <p>{list.join()}</p>}</ResourceView>;
    }
    render(<List />);
    await flush();
    expect(screen.getByText('server')).toBeTruthy();
    act(() => setLocale('uk'));
    expect(screen.queryByText('server')).toBeNull();
    expect(document.querySelector('[aria-busy="true"]')).not.toBeNull();
    await flush();
    expect(screen.getByText('server')).toBeTruthy();
    expect(loader).toHaveBeenCalledTimes(2);
  });
});
