import type { Locale } from '../contract/enums';
import { intlTags, KYIV_TIME_ZONE } from '../i18n/localeFacts';
import { makeChartTexts } from './chartTexts';
import type { ChartTexts } from './chartTextTypes';

export interface ChartFormats {
  // hour and minute, Kyiv time, 00-23 (h23: midnight never reads "24")
  hm: Intl.DateTimeFormat;
  // day and month, Kyiv time
  dm: Intl.DateTimeFormat;
  // at most one fraction digit
  num: Intl.NumberFormat;
  tx: ChartTexts;
}

const made = new Map<Locale, ChartFormats>();

// Built once per language and reused: Intl formatters are costly to make.
export function chartFormats(locale: Locale): ChartFormats {
  let formats = made.get(locale);
  if (!formats) {
    const tag = intlTags[locale];
    formats = {
      hm: new Intl.DateTimeFormat(tag, {
        hour: '2-digit',
        minute: '2-digit',
        hourCycle: 'h23',
        timeZone: KYIV_TIME_ZONE,
      }),
      dm: new Intl.DateTimeFormat(tag, { day: '2-digit', month: '2-digit', timeZone: KYIV_TIME_ZONE }),
      num: new Intl.NumberFormat(tag, { maximumFractionDigits: 1 }),
      tx: makeChartTexts(locale),
    };
    made.set(locale, formats);
  }
  return formats;
}

// The hour of a time on Kyiv's clock, 0-23.
export function kyivHour(time: number): number {
  return Number(chartFormats('uk').hm.format(time).slice(0, 2));
}
