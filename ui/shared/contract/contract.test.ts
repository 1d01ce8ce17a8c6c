import { describe, expect, it } from 'vitest';
import { z } from 'zod/mini';
import { isLocale } from './enums';
import { parseStoredServer } from './storedServers';
import type { WipeInfo } from './servers';
import { switchValidationMessagesToUkrainian } from './validationLocale';
import { dropPastNextWipe, wipeFlags } from './wipe';

const NOW = Date.parse('2026-03-10T12:00:00.000Z');
const at = (offsetMs: number) => new Date(NOW + offsetMs).toISOString();
const HOUR = 3_600_000;

const wipe = (over: Partial<WipeInfo>): WipeInfo => ({
  lastAt: null,
  nextAt: null,
  nextSource: 'schedule',
  nextForced: true,
  ...over,
});

describe('dropPastNextWipe', () => {
  it.each([
    ['one second in the past', at(-1000), false],
    ['exactly now', at(0), false],
    ['one second in the future', at(1000), true],
    ['unparseable', 'soon', false],
  ])('a next wipe %s is kept: %s', (_, nextAt, kept) => {
    const info = wipe({ nextAt, lastAt: at(-HOUR) });
    const result = dropPastNextWipe(info, NOW);
    if (kept) expect(result).toBe(info);
    else expect(result).toEqual({ lastAt: at(-HOUR), nextAt: null, nextSource: null, nextForced: false });
  });

  it('leaves a missing next wipe and a null info alone', () => {
    const info = wipe({ nextAt: null });
    expect(dropPastNextWipe(info, NOW)).toBe(info);
    expect(dropPastNextWipe(null, NOW)).toBeNull();
  });
});

describe('wipeFlags', () => {
  it.each([
    ['next in 1 s', { nextAt: at(1000) }, { soon: true, recent: false }],
    ['next in exactly 24 h', { nextAt: at(24 * HOUR) }, { soon: true, recent: false }],
    ['next in 24 h + 1 ms', { nextAt: at(24 * HOUR + 1) }, { soon: false, recent: false }],
    ['next now', { nextAt: at(0) }, { soon: false, recent: false }],
    ['last exactly 6 h ago', { lastAt: at(-6 * HOUR) }, { soon: false, recent: true }],
    ['last 6 h + 1 ms ago', { lastAt: at(-6 * HOUR - 1) }, { soon: false, recent: false }],
    ['last in the future', { lastAt: at(HOUR) }, { soon: false, recent: true }],
    ['unparseable times', { lastAt: 'x', nextAt: 'y' }, { soon: false, recent: false }],
  ])('%s', (_, over, expected) => {
    expect(wipeFlags(wipe(over), false, NOW)).toEqual(expected);
  });

  it('never flags a demo server or a missing info', () => {
    expect(wipeFlags(wipe({ lastAt: at(-1000), nextAt: at(1000) }), true, NOW)).toEqual({ soon: false, recent: false });
    expect(wipeFlags(null, false, NOW)).toEqual({ soon: false, recent: false });
  });
});

describe('isLocale', () => {
  it.each([
    ['uk', true],
    ['en', true],
    ['es', true],
    ['EN', false],
    ['de', false],
    ['', false],
    [null, false],
    [1, false],
  ])('%j -> %s', (value, expected) => {
    expect(isLocale(value)).toBe(expected);
  });
});

function storedServer(over: Record<string, unknown> = {}): Record<string, unknown> {
  const entry: Record<string, unknown> = {
    id: 'a3f0c8a2-3b1e-4c55-9d7e-1f2a3b4c5d6e',
    slug: 'rust-main',
    gameId: 'rust',
    name: 'Main',
    shortDescription: 'Vanilla',
    region: 'eu-central',
    mode: 'vanilla',
    tags: ['pvp'],
    ownership: 'velka',
    isDemo: false,
    featured: true,
    status: {
      online: true,
      players: 10,
      maxPlayers: 100,
      version: null,
      map: 'Procedural',
      backendRttMs: 12.5,
      checkedAt: '2026-03-10T11:59:00Z',
      stale: false,
      source: 'live',
      queued: null,
    },
    wipeInfo: { lastAt: null, nextAt: null, nextSource: null, nextForced: false },
    maintenance: null,
    lang: 'uk',
    ...over,
  };
  // an override of undefined removes the field
  for (const key of Object.keys(entry)) if (entry[key] === undefined) delete entry[key];
  return entry;
}

describe('parseStoredServer', () => {
  it.each([
    ['a region outside the list', { region: 'moon' }],
    ['a missing status', { status: undefined }],
    ['a status source outside the list', { status: { ...(storedServer().status as object), source: 'x' } }],
    ['a fractional player count', { status: { ...(storedServer().status as object), players: 1.5 } }],
    ['a null name', { name: null }],
    ['a text where a boolean belongs', { isDemo: 'false' }],
    ['a favourite that is not a boolean', { favorite: 'yes' }],
    ['an incomplete restriction', { restricted: { code: 'B1' } }],
  ])('drops an entry with %s', (_, over) => {
    expect(parseStoredServer(storedServer(over))).toBeNull();
  });

  it.each([null, 'text', [], 42])('drops a non-object %j', (value) => {
    expect(parseStoredServer(value)).toBeNull();
  });

  it('accepts an entry without the signed-in fields and drops fields the record does not name', () => {
    const parsed = parseStoredServer(storedServer({ extra: 'x', favorite: undefined }));
    expect(parsed).not.toBeNull();
    expect(parsed).not.toHaveProperty('extra');
    expect(parsed).not.toHaveProperty('favorite');
    expect(parsed!.status.players).toBe(10);
  });

  it('keeps the signed-in fields when they are valid', () => {
    const parsed = parseStoredServer(
      storedServer({ favorite: true, restricted: { code: 'B1', scope: 'server', endsAt: null } }),
    );
    expect(parsed).toMatchObject({ favorite: true, restricted: { code: 'B1', scope: 'server', endsAt: null } });
  });
});

describe('validation messages', () => {
  it('are Ukrainian once switched on', () => {
    switchValidationMessagesToUkrainian();
    const result = z.string().safeParse(1);
    expect(result.success).toBe(false);
    expect(result.error!.issues[0].message).toMatch(/[А-Яа-яІіЇїЄєҐґ]/);
  });
});
