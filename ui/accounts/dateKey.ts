import type { DateKey } from './types';

const pad = (n: number) => String(n).padStart(2, '0');

/** The local calendar date of an instant as YYYY-MM-DD. */
export function dateKeyOf(instant: Date): DateKey {
  return `${String(instant.getFullYear()).padStart(4, '0')}-${pad(instant.getMonth() + 1)}-${pad(instant.getDate())}` as DateKey;
}

/** Today's local date key. */
export function todayKey(now: Date = new Date()): DateKey {
  return dateKeyOf(now);
}

/** The key `days` calendar days away (negative: earlier). Works on dates, so DST days count as one. */
export function shiftDateKey(key: DateKey, days: number): DateKey {
  const [y, m, d] = key.split('-').map(Number);
  const date = new Date(y, m - 1, d + days, 12);
  return dateKeyOf(date);
}

/** The `count` date keys ending with `today`, oldest first. */
export function lastDateKeys(today: DateKey, count: number): DateKey[] {
  return Array.from({ length: count }, (_, i) => shiftDateKey(today, i - (count - 1)));
}
