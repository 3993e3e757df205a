// Accounts restored from old or hand-edited backups may lack the prayer
// settings or the reminder list; the views and the check complete them from
// the defaults instead of failing.
import {
  defaultPrayerConfig,
  makeDefaultPrayerConfig,
  makeDefaultReminders,
  type PrayerConfig,
  type PrayerOffsets,
  type ReminderRecord,
} from './types';

const isRecord = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);
const isFiniteNumber = (x: unknown): x is number => typeof x === 'number' && Number.isFinite(x);
const textOr = (x: unknown, fallback: string): string => (typeof x === 'string' ? x : fallback);

const OFFSET_KEYS: readonly (keyof PrayerOffsets)[] = ['fajr', 'sunrise', 'dhuhr', 'asr', 'maghrib', 'isha'];

/** A usable settings record: stored fields kept where they have the right type, the rest default. */
export function completePrayerConfig(stored: unknown): PrayerConfig {
  if (!isRecord(stored)) return makeDefaultPrayerConfig();
  // The place travels as one: a name without usable coordinates would show the wrong times.
  const hasPlace = typeof stored.cityName === 'string' && isFiniteNumber(stored.latitude) && isFiniteNumber(stored.longitude);
  const offsets = isRecord(stored.offsets) ? stored.offsets : {};
  const d = defaultPrayerConfig;
  return {
    cityName: hasPlace ? (stored.cityName as string) : d.cityName,
    latitude: hasPlace ? (stored.latitude as number) : d.latitude,
    longitude: hasPlace ? (stored.longitude as number) : d.longitude,
    method: textOr(stored.method, d.method),
    madhab: textOr(stored.madhab, d.madhab),
    highLatitudeRule: textOr(stored.highLatitudeRule, d.highLatitudeRule),
    offsets: Object.fromEntries(OFFSET_KEYS.map((k) => [k, isFiniteNumber(offsets[k]) ? offsets[k] : 0])) as unknown as PrayerOffsets,
  };
}

/** A usable reminder list: the defaults when none is stored, else the stored entries that are records. */
export function completeReminders(stored: unknown): ReminderRecord[] {
  if (!Array.isArray(stored)) return makeDefaultReminders();
  return stored.filter(isRecord).map((r) => ({
    ...(r as unknown as ReminderRecord),
    id: textOr(r.id, ''),
    kind: textOr(r.kind, ''),
    labelEn: textOr(r.labelEn, ''),
    labelAr: textOr(r.labelAr, ''),
    enabled: r.enabled === true,
    soundChime: r.soundChime === true,
  }));
}
