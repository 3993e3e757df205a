/** Keys of the six daily times, in the order the prayer list shows them. */
export type PrayerKey = 'fajr' | 'sunrise' | 'dhuhr' | 'asr' | 'maghrib' | 'isha';

/** Per-time corrections in minutes, added to the computed times. */
export interface PrayerOffsets {
  fajr: number;
  sunrise: number;
  dhuhr: number;
  asr: number;
  maghrib: number;
  isha: number;
}

/** Prayer settings carried by every account as its `prayerConfig`. */
export interface PrayerConfig {
  cityName: string;
  latitude: number;
  longitude: number;
  /** Method name looked up by `methodParameters`; unknown names fall back to Muslim World League. */
  method: string;
  /** "shafi" or "hanafi"; any other value is treated as "shafi". */
  madhab: string;
  /** "MiddleOfTheNight", "SeventhOfTheNight" or "TwilightAngle"; anything else means the first. */
  highLatitudeRule: string;
  offsets: PrayerOffsets;
}

/** Settings a new account starts with: the Makkah preset with Umm al-Qura. */
export const defaultPrayerConfig: PrayerConfig = Object.freeze({
  cityName: 'Makkah, Saudi Arabia',
  latitude: 21.4225,
  longitude: 39.8262,
  method: 'UmmAlQura',
  madhab: 'shafi',
  highLatitudeRule: 'MiddleOfTheNight',
  offsets: Object.freeze({ fajr: 0, sunrise: 0, dhuhr: 0, asr: 0, maghrib: 0, isha: 0 }),
}) as PrayerConfig;

export type ReminderKind = 'azan' | 'morning_adhkar' | 'evening_adhkar' | 'daily_wird' | 'kahf_friday';

/** One entry of an account's `reminders` list. */
export interface ReminderRecord {
  id: string;
  kind: ReminderKind | string;
  labelEn: string;
  labelAr: string;
  enabled: boolean;
  /** Azan only: lead time before each prayer; absent counts 0. */
  minutesBefore?: number;
  /** Fixed-time kinds only: local "HH:MM"; present (even empty) means the panel shows a time input. */
  timeHHMM?: string;
  soundChime: boolean;
}

/** The list every new account gets, in panel order. */
export const defaultReminders: readonly ReminderRecord[] = Object.freeze(
  [
    {
      id: 'rem-azan',
      kind: 'azan',
      labelEn: 'Azan alerts for daily prayers',
      labelAr: 'تنبيه أذان الصلوات الخمس',
      enabled: true,
      minutesBefore: 0,
      soundChime: true,
    },
    {
      id: 'rem-morning',
      kind: 'morning_adhkar',
      labelEn: 'Morning Adhkar reminder',
      labelAr: 'تذكير أذكار الصباح',
      enabled: true,
      timeHHMM: '06:30',
      soundChime: true,
    },
    {
      id: 'rem-evening',
      kind: 'evening_adhkar',
      labelEn: 'Evening Adhkar reminder',
      labelAr: 'تذكير أذكار المساء',
      enabled: true,
      timeHHMM: '17:30',
      soundChime: true,
    },
    {
      id: 'rem-wird',
      kind: 'daily_wird',
      labelEn: 'Daily Quran reading goal',
      labelAr: 'تذكير الورد اليومي للقرآن',
      enabled: false,
      timeHHMM: '21:00',
      soundChime: false,
    },
    {
      id: 'rem-kahf',
      kind: 'kahf_friday',
      labelEn: 'Friday Surah Al-Kahf reminder',
      labelAr: 'تذكير سورة الكهف يوم الجمعة',
      enabled: true,
      timeHHMM: '10:30',
      soundChime: true,
    },
  ].map((r) => Object.freeze(r)),
);

/** A fresh, mutable copy of the default prayer settings. */
export function makeDefaultPrayerConfig(): PrayerConfig {
  return { ...defaultPrayerConfig, offsets: { ...defaultPrayerConfig.offsets } };
}

/** A fresh, mutable copy of the default reminder list. */
export function makeDefaultReminders(): ReminderRecord[] {
  return defaultReminders.map((r) => ({ ...r }));
}
