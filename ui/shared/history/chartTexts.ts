import type { Locale } from '../contract/enums';
import { chartTextTables } from './chartTextTables';
import type { ChartTexts } from './chartTextTypes';
import { pluralWord } from './plural';

// Numbers inside the chart's texts are plain: 90 minutes make "1.5".
export function makeChartTexts(locale: Locale): ChartTexts {
  const table = chartTextTables[locale];
  return {
    noData: table.noData,
    down: table.down,
    onlineUnknown: table.onlineUnknown,
    upFor: (p) => `${table.upFor[0]}${p}${table.upFor[1]}`,
    upTo: (n) => `${table.upTo[0]}${n}${table.upTo[1]} ${pluralWord(locale, n, table.nouns.players)}`,
    bucket: (m) => (m >= 60 ? `${m / 60}${table.bucket.hours}` : `${m}${table.bucket.minutes}`),
    plotLabel: (r, b) => `${table.plotLabel[0]}${r}${table.plotLabel[1]}${b}${table.plotLabel[2]}`,
    slots: (n) => `${n} ${pluralWord(locale, n, table.nouns.slots)}`,
    keyLine: (b) => `${table.keyLine[0]}${b}${table.keyLine[1]}`,
    keySlots: table.keySlots,
    keyOk: table.keyOk,
    keyPart: table.keyPart,
    keyDown: table.keyDown,
    caption: (r) => `${table.caption[0]}${r}${table.caption[1]}`,
    colTime: table.colTime,
    colPlayers: table.colPlayers,
    colUp: table.colUp,
    peak: table.peak,
    avg: table.avg,
    uptime: table.uptime,
    rangeName: (range) => table.ranges[range],
  };
}
