import type { UiLanguage } from './strings';

export type TextDirection = 'ltr' | 'rtl';

/** Arabic is laid out right to left; every other code left to right. */
export function directionFor(lang: UiLanguage | string): TextDirection {
  return lang === 'ar' ? 'rtl' : 'ltr';
}
