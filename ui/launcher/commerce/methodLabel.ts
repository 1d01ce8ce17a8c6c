import type { LocaleHelpers } from '../locale/localeHelpers';
import { methodLabels } from './statusTables';

export function methodLabel(t: LocaleHelpers['t'], method: string): string {
  return Object.hasOwn(methodLabels, method) ? t(methodLabels[method]) : method;
}
