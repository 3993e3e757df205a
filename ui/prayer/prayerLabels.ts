import type { PrayerKey } from './types';

export interface PrayerLabel {
  readonly key: PrayerKey;
  readonly en: string;
  readonly ar: string;
}

/** The six rows of the prayer list, in order. */
export const prayerRows: readonly PrayerLabel[] = Object.freeze(
  [
    { key: 'fajr', en: 'Fajr', ar: 'الفجر' },
    { key: 'sunrise', en: 'Sunrise', ar: 'الشروق' },
    { key: 'dhuhr', en: 'Dhuhr', ar: 'الظهر' },
    { key: 'asr', en: 'Asr', ar: 'العصر' },
    { key: 'maghrib', en: 'Maghrib', ar: 'المغرب' },
    { key: 'isha', en: 'Isha', ar: 'العشاء' },
  ].map((r) => Object.freeze(r as PrayerLabel)),
);

/** The five prayers that raise an azan alert; sunrise never does. */
export const azanPrayers: readonly PrayerLabel[] = Object.freeze(prayerRows.filter((r) => r.key !== 'sunrise'));

/** The label of a row in the interface language; unknown keys read as Fajr. */
export function prayerLabel(key: string, uiLanguage: string): string {
  const row = prayerRows.find((r) => r.key === key) ?? prayerRows[0];
  return uiLanguage === 'ar' ? row.ar : row.en;
}
