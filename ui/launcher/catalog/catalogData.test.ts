import { describe, expect, it, vi } from 'vitest';
import type { ServerListItem } from '../../shared/contract/servers';
import { serverFixture } from '../../shared/servers/serverFixture';
import type { PingValue } from '../launch/pingStore';
import { parseCatalogCache, readCatalogCache, writeCatalogCache } from './catalogCache';
import { NOT_PINGABLE_KEY, NO_NUMBER_KEY, pingOrder } from './pingOrder';
import { pickRecentLaunches } from './recentLaunches';

const AT = '2026-03-10T12:00:00.000Z';
const entries = (n: number, over: Parameters<typeof serverFixture>[0] = {}) =>
  Array.from({ length: n }, (_, i) => serverFixture({ ...over, id: `s${i}`, slug: `s-${i}` }));
const stored = (value: unknown) => JSON.stringify(value);

describe('parseCatalogCache', () => {
  it.each<[string, string | null]>([
    ['a missing text', null],
    ['text that is not JSON', '{"at":'],
    ['a list instead of an object', stored([serverFixture()])],
    ['an at that is not a date', stored({ at: 'yesterday', list: entries(1) })],
    ['an at that is not a text', stored({ at: 1_700_000_000_000, list: entries(1) })],
    ['a list that is not a list', stored({ at: AT, list: { 0: serverFixture() } })],
    ['201 entries', stored({ at: AT, list: entries(201) })],
    ['no valid entry', stored({ at: AT, list: [{ id: 'x' }, null, 'server'] })],
    ['an empty list', stored({ at: AT, list: [] })],
  ])('ignores %s', (_, text) => {
    expect(parseCatalogCache(text)).toBeNull();
  });

  it('keeps 200 entries, dropping invalid ones one by one', () => {
    const list: unknown[] = entries(200);
    list[5] = { ...serverFixture(), region: 'moon' };
    const cache = parseCatalogCache(stored({ at: AT, list }));
    expect(cache?.at).toBe(AT);
    expect(cache?.list).toHaveLength(199);
    expect(cache?.list.map((s) => s.id)).not.toContain('s5');
  });

  it('shows every live entry as stale and leaves other sources alone', () => {
    const cache = parseCatalogCache(
      stored({ at: AT, list: [serverFixture({ id: 'live' }), serverFixture({ id: 'demo', status: { source: 'demo' } })] }),
    );
    expect(cache?.list.map((s) => [s.id, s.status.stale])).toEqual([
      ['live', true],
      ['demo', false],
    ]);
  });
});

function memoryStorage(): Storage & { data: Map<string, string> } {
  const data = new Map<string, string>();
  return {
    data,
    length: 0,
    clear: () => data.clear(),
    key: () => null,
    getItem: (key) => data.get(key) ?? null,
    setItem: (key, value) => void data.set(key, value),
    removeItem: (key) => void data.delete(key),
  };
}

describe('writing and reading the copy', () => {
  it('stores at most 200 entries without the account marks, under the locale key', () => {
    const storage = memoryStorage();
    const list = entries(205, { favorite: true, restricted: { code: 'B', scope: 'server', endsAt: null } });
    writeCatalogCache('es', list, new Date(AT), storage);
    const written = JSON.parse(storage.data.get('kv_launcher_catalog_es')!) as { at: string; list: ServerListItem[] };
    expect(written.at).toBe(AT);
    expect(written.list).toHaveLength(200);
    expect(written.list.some((s) => 'favorite' in s || 'restricted' in s)).toBe(false);
    expect(readCatalogCache('es', storage)?.list).toHaveLength(200);
    expect(readCatalogCache('uk', storage)).toBeNull();
  });

  it('ignores a storage that refuses', () => {
    const storage = memoryStorage();
    storage.setItem = vi.fn(() => {
      throw new Error('full');
    });
    storage.getItem = vi.fn(() => {
      throw new Error('denied');
    });
    expect(() => writeCatalogCache('en', entries(1), new Date(AT), storage)).not.toThrow();
    expect(readCatalogCache('en', storage)).toBeNull();
    expect(readCatalogCache('en', null)).toBeNull();
  });
});

describe('pingOrder', () => {
  const list = [
    serverFixture({ id: 'a' }),
    serverFixture({ id: 'demo', isDemo: true }),
    serverFixture({ id: 'b' }),
    serverFixture({ id: 'c' }),
    serverFixture({ id: 'down', status: { online: false } }),
    serverFixture({ id: 'd' }),
  ];
  const pings = (entries: [string, PingValue][]) => new Map(entries);

  it('waits while a pingable server has no result yet', () => {
    expect(pingOrder(list, pings([['a', 40], ['b', 10], ['c', null]]))).toBeNull();
  });

  it.each<[string, [string, PingValue][], string[]]>([
    ['measured first by milliseconds', [['a', 40], ['b', 10], ['c', 25], ['d', 90]], ['b', 'c', 'a', 'd', 'demo', 'down']],
    ['then pingable ones without a number', [['a', null], ['b', 10], ['c', 'unknown'], ['d', 5]], ['d', 'b', 'a', 'c', 'demo', 'down']],
    ['ties in the platform order', [['a', 20], ['b', 20], ['c', 20], ['d', 20]], ['a', 'b', 'c', 'd', 'demo', 'down']],
  ])('%s', (_, results, order) => {
    expect(pingOrder(list, pings(results))).toEqual(order);
  });

  it('keeps its keys exact', () => {
    expect([NO_NUMBER_KEY, NOT_PINGABLE_KEY]).toEqual([9_007_199_254_740_990, 9_007_199_254_740_991]);
  });
});

describe('pickRecentLaunches', () => {
  const launch = (serverId: string, outcome = 'launch_requested') => ({
    serverId,
    serverSlug: `slug-${serverId}`,
    serverName: `Name ${serverId}`,
    outcome,
  });

  it.each<[string, unknown, string[]]>([
    ['not a list', { items: [] }, []],
    ['only requested launches, each server once', [launch('a'), launch('b', 'client_missing'), launch('a'), launch('c')], ['a', 'c']],
    ['at most four', [launch('a'), launch('b'), launch('c'), launch('d'), launch('e')], ['a', 'b', 'c', 'd']],
    ['records of another shape passed over', [null, 'x', { serverId: 1, outcome: 'launch_requested' }, launch('z')], ['z']],
  ])('%s', (_, history, ids) => {
    expect(pickRecentLaunches(history).map((l) => l.serverId)).toEqual(ids);
  });
});
