import { strings, type StringKey, type StringTable, type UiLanguage } from './strings';

/** The table of a language; anything but "ar" reads English so a bad stored code cannot blank the UI. */
export function tableFor(lang: UiLanguage | string): StringTable {
  return lang === 'ar' ? strings.ar : strings.en;
}

/** One interface text in the given language. */
export function t(lang: UiLanguage | string, key: StringKey): string {
  return tableFor(lang)[key];
}
