import type { uk } from './uk';

export type PluralCategory = Intl.LDMLPluralRule;
export type PluralForms = Readonly<Partial<Record<PluralCategory, string>>>;

type UkTable = typeof uk;

// Plain texts are read with `t`, the plural entries with `tn`.
export type LauncherTextKey = { [K in keyof UkTable]: UkTable[K] extends string ? K : never }[keyof UkTable];
export type LauncherPluralKey = Exclude<keyof UkTable, LauncherTextKey>;

export type LauncherTable = { readonly [K in keyof UkTable]: UkTable[K] extends string ? string : PluralForms };
