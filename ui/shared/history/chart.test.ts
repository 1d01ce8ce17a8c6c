import { describe, expect, it } from 'vitest';
import { bucketReadout, slotLabel } from './bucketReadout';
import { chartFormats, kyivHour } from './chartFormats';
import { chartPaths, chartScale } from './chartGeometry';
import { chartTicks } from './chartTicks';
import { historyFixture, measured, unmeasured, type PointOverrides } from './historyFixture';
import { pluralWord, ukPluralIndex } from './plural';
import { uptimeClass } from './uptimeClass';

const en = chartFormats('en');
const uk = chartFormats('uk');

describe('plural forms', () => {
  it.each([
    [[1, 21, 101, -1, 31], 0],
    [[2, 3, 4, 22, 24, 102], 1],
    [[0, 5, 11, 12, 14, 25, 111, 1.5], 2],
  ])('ukPluralIndex of %j is %i', (values, index) => {
    for (const n of values) expect(ukPluralIndex(n)).toBe(index);
  });

  it.each([
    ['uk', 21, ['гравця', 'гравців', 'гравців'], 'гравця'],
    ['uk', 3, ['слот', 'слоти', 'слотів'], 'слоти'],
    ['uk', 12, ['слот', 'слоти', 'слотів'], 'слотів'],
    ['en', 1, ['player', 'players'], 'player'],
    ['en', 0, ['player', 'players'], 'players'],
    ['es', -1, ['plaza', 'plazas'], 'plaza'],
    // a form that the table lacks falls back to its last form, an empty table to nothing
    ['uk', 5, ['one', 'few'], 'few'],
    ['en', 2, [], ''],
  ] as const)('%s %d of %j is %s', (locale, n, forms, word) => {
    expect(pluralWord(locale, n, forms)).toBe(word);
  });
});

describe('chart texts', () => {
  it.each([
    [en, 120, '2 h'],
    [en, 90, '1.5 h'],
    [en, 30, '30 min'],
    [uk, 60, '1 год'],
    [uk, 30, '30 хв'],
    [chartFormats('es'), 120, '2 h'],
  ])('a slot of %#: %i minutes reads %s', (f, minutes, label) => {
    expect(f.tx.bucket(minutes)).toBe(label);
  });

  it('counts slots and players with the right noun', () => {
    expect([uk.tx.slots(21), uk.tx.slots(3), en.tx.slots(1), en.tx.slots(100)]).toEqual([
      '21 слот',
      '3 слоти',
      '1 slot',
      '100 slots',
    ]);
    expect(uk.tx.upTo(4)).toBe('до 4 гравців');
  });

  it('labels the plot with the range and slot length', () => {
    expect(en.tx.plotLabel(en.tx.rangeName('7d'), en.tx.bucket(120))).toBe(
      'Players online over 7 days, per 2 h (Kyiv time)',
    );
  });
});

describe('slot labels and the readout', () => {
  it('writes the slot in Kyiv time, and a slot ending at midnight ends at 00:00', () => {
    // 21:30 UTC in January is 23:30 in Kyiv
    expect(slotLabel('2026-01-14T21:30:00Z', 30, en)).toBe('14/01, 23:30–00:00');
    expect(slotLabel('2026-01-14T22:00:00Z', 120, uk)).toBe('15.01, 00:00–02:00');
    expect(slotLabel('not a time', 30, en)).toBe('—');
  });

  const at = '2026-01-14T10:00:00Z';
  it.each<[string, PointOverrides, string]>([
    ['no samples', { samples: 0, players: 3, onlineRatio: 1 }, 'no data'],
    ['down all the slot', { onlineRatio: 0, players: null }, 'server unavailable'],
    ['no count and no ratio', { players: null, onlineRatio: null }, 'no data'],
    ['up without a count', { players: null, onlineRatio: 0.5 }, 'online, player count unknown'],
    ['up all the slot', { players: 12, onlineRatio: 1 }, 'up to 12 players'],
    ['partly up', { players: 1, onlineRatio: 0.756 }, 'up to 1 player, up 76% of the time'],
    ['a count without a ratio', { players: 7, onlineRatio: null }, 'up to 7 players'],
  ])('%s', (_, override, state) => {
    const point = { at, players: 10, maxPlayers: 50, onlineRatio: 1, samples: 30, ...override };
    expect(bucketReadout(point, 30, en)).toBe(`14/01, 12:00–12:30: ${state}`);
  });

  it.each<[PointOverrides, string]>([
    [{ samples: 0 }, 'history-up-none'],
    [{ onlineRatio: null }, 'history-up-none'],
    [{ onlineRatio: 1 }, 'history-up-ok'],
    [{ onlineRatio: 0.01 }, 'history-up-part'],
    [{ onlineRatio: 0 }, 'history-up-down'],
  ])('uptimeClass of %j is %s', (override, className) => {
    expect(uptimeClass({ at, players: 1, maxPlayers: 2, onlineRatio: 1, samples: 1, ...override })).toBe(className);
  });
});

// Numbers of a path text, in order, with its commands.
const parse = (d: string): [string, number, number][] =>
  [...d.matchAll(/([MLZ])([^MLZ]*)/g)].map(([, cmd, args]) => {
    const [x, y] = args.trim().split(' ').map(Number);
    return [cmd, x, y];
  });

describe('chartPaths', () => {
  const y = (v: number) => 100 - v;

  it('draws a single measured slot between empty ones as a level stroke 0.7 wide', () => {
    const { points } = historyFixture([...unmeasured(1), { players: 40 }, ...unmeasured(1)]);
    const { line, area } = chartPaths(points, y);
    const [[m, x0, y0], [l, x1, y1]] = parse(line);
    expect([m, l, y0, y1]).toEqual(['M', 'L', 60, 60]);
    expect(x0).toBeCloseTo(1.15);
    expect(x1 - x0).toBeCloseTo(0.7);
    expect(parse(area).map(([cmd]) => cmd)).toEqual(['M', 'L', 'L', 'L', 'Z']);
  });

  it('breaks the line at a slot without a count and closes each area on the bottom', () => {
    const { points } = historyFixture([{ players: 10 }, { players: 20 }, { players: null }, { players: 30 }, { players: 40 }]);
    const { line, area } = chartPaths(points, y);
    expect(line).toBe('M0.5 90L1.5 80M3.5 70L4.5 60');
    expect(area).toBe('M0.5 100L0.5 90L1.5 80L1.5 100ZM3.5 100L3.5 70L4.5 60L4.5 100Z');
  });

  it('draws nothing for no slots', () => {
    expect(chartPaths([], y)).toEqual({ line: '', area: '' });
  });

  it('scales to 1.12 of the larger of slot count and peak, at least 1', () => {
    const summary = { peakPlayers: 80, avgPlayers: 1, uptimePct: 1, sampleCount: 1, maxPlayers: 100 };
    expect(chartScale(summary)(112)).toBeCloseTo(0);
    expect(chartScale({ ...summary, maxPlayers: null, peakPlayers: null })(0.56)).toBeCloseTo(50);
  });
});

describe('chartTicks', () => {
  it('marks 00:00, 06:00, 12:00 and 18:00 Kyiv time over a day, but not on the left edge', () => {
    // 48 slots of 30 minutes from 22:00 UTC, which is Kyiv midnight in January
    const h = historyFixture(measured(48), { from: '2026-01-14T22:00:00Z' });
    expect(chartTicks(h, en)).toEqual([
      { position: 12, label: '06:00' },
      { position: 24, label: '12:00' },
      { position: 36, label: '18:00' },
    ]);
  });

  it('crosses Kyiv midnight and the spring clock change with a tick at each six-hour mark', () => {
    // from 12:00 UTC on 28 March 2026; the clocks go from UTC+2 to UTC+3 at 01:00 UTC on the 29th
    const h = historyFixture(measured(48), { from: '2026-03-28T12:00:00Z' });
    expect(chartTicks(h, en)).toEqual([
      { position: 8, label: '18:00' }, // 16:00 UTC
      { position: 20, label: '00:00' }, // 22:00 UTC
      { position: 30, label: '06:00' }, // 03:00 UTC: only five hours later
      { position: 42, label: '12:00' }, // 09:00 UTC
    ]);
  });

  it('marks each Kyiv midnight over a week, between slots once summer time puts midnight inside one', () => {
    // 2-hour slots on even UTC hours from 18:00 UTC on 27 March 2026
    const h = historyFixture(measured(30), { range: '7d', from: '2026-03-27T18:00:00Z' });
    expect(chartTicks(h, en)).toEqual([
      { position: 2, label: '28/03' }, // 22:00 UTC = 00:00 Kyiv (UTC+2)
      { position: 14, label: '29/03' }, // 22:00 UTC: the clocks change three hours later
      { position: 25.5, label: '30/03' }, // the slot 20:00-22:00 UTC runs 23:00-01:00 Kyiv (UTC+3)
    ]);
    expect(kyivHour(Date.parse('2026-03-29T22:00:00Z'))).toBe(1);
  });

  it('leaves out a tick on the right edge and gives none for no slots', () => {
    const h = historyFixture(measured(13), { from: '2026-01-14T16:00:00Z' });
    // 18:00 Kyiv is index 0, 00:00 is index 12 = n - 1 and stays; a 7d midnight at n - 0.5 would go
    expect(chartTicks(h, en).map((t) => t.position)).toEqual([12]);
    expect(chartTicks(historyFixture([]), en)).toEqual([]);
  });
});
