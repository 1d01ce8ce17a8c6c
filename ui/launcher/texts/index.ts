import type { Locale } from '../../shared/contract/enums';
import { en } from './en';
import { es } from './es';
import { enNativeErrors, esNativeErrors, type NativeErrorTable } from './nativeErrors';
import type { LauncherTable } from './types';
import { uk } from './uk';

export type { LauncherTable, LauncherTextKey, LauncherPluralKey, PluralForms, PluralCategory } from './types';
export type { NativeErrorTable } from './nativeErrors';

export const launcherTexts: Readonly<Record<Locale, LauncherTable>> = { uk, en, es };

// Ukrainian has none: the native side already speaks it.
export const nativeErrorTexts: Readonly<Partial<Record<Locale, NativeErrorTable>>> = {
  en: enNativeErrors,
  es: esNativeErrors,
};
