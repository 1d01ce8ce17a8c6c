import type { HistoryRange } from '../contract/enums';

// One language's chart words as stored: a text with parameters is the list of literal pieces that go
// before, between and after them.
export interface ChartTextTable {
  noData: string;
  down: string;
  onlineUnknown: string;
  upFor: readonly [string, string];
  upTo: readonly [string, string];
  bucket: { hours: string; minutes: string };
  plotLabel: readonly [string, string, string];
  keyLine: readonly [string, string];
  keySlots: string;
  keyOk: string;
  keyPart: string;
  keyDown: string;
  caption: readonly [string, string];
  colTime: string;
  colPlayers: string;
  colUp: string;
  peak: string;
  avg: string;
  uptime: string;
  ranges: Readonly<Record<HistoryRange, string>>;
  // noun forms by plural index (see pluralWord)
  nouns: { players: readonly string[]; slots: readonly string[] };
}

// The chart's words, ready to use: p = percentage, n = count, m = slot minutes, r = range name,
// b = slot label.
export interface ChartTexts {
  noData: string;
  down: string;
  onlineUnknown: string;
  upFor: (p: number) => string;
  upTo: (n: number) => string;
  bucket: (m: number) => string;
  plotLabel: (r: string, b: string) => string;
  slots: (n: number) => string;
  keyLine: (b: string) => string;
  keySlots: string;
  keyOk: string;
  keyPart: string;
  keyDown: string;
  caption: (r: string) => string;
  colTime: string;
  colPlayers: string;
  colUp: string;
  peak: string;
  avg: string;
  uptime: string;
  rangeName: (range: HistoryRange) => string;
}
