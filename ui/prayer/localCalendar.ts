// Calendar arithmetic in a time zone. The prayer day is chosen by the local
// calendar date, while the solar hours themselves are UT.

/** Wall-clock fields of an instant in some time zone (month 1-12). */
export interface LocalFields {
  year: number;
  month: number;
  day: number;
  hours: number;
  minutes: number;
  seconds: number;
}

/** A time zone's calendar: instant (epoch ms) to wall fields and back. */
export interface LocalCalendar {
  fields(ms: number): LocalFields;
  /** The instant of the given wall time; fields may overflow (day 32, hour -1) and carry. */
  fromFields(year: number, month: number, day: number, hours: number, minutes: number, seconds: number): number;
}

const NAN_FIELDS: LocalFields = { year: NaN, month: NaN, day: NaN, hours: NaN, minutes: NaN, seconds: NaN };

/** The device's own calendar, as Date's local methods see it. */
export const deviceCalendar: LocalCalendar = {
  fields(ms) {
    const d = new Date(ms);
    if (Number.isNaN(d.getTime())) return NAN_FIELDS;
    return {
      year: d.getFullYear(),
      month: d.getMonth() + 1,
      day: d.getDate(),
      hours: d.getHours(),
      minutes: d.getMinutes(),
      seconds: d.getSeconds(),
    };
  },
  fromFields(year, month, day, hours, minutes, seconds) {
    const d = new Date(year, month - 1, day, hours, minutes, seconds);
    // Two-digit years would otherwise land in the 1900s.
    if (year >= 0 && year < 100) d.setFullYear(year);
    return d.getTime();
  },
};

const DAY_MS = 86_400_000;

function utcOfFields(f: LocalFields): number {
  return Date.UTC(f.year, f.month - 1, f.day, f.hours, f.minutes, f.seconds);
}

function makeZoneCalendar(timeZone: string): LocalCalendar {
  const format = new Intl.DateTimeFormat('en-US', {
    timeZone,
    hourCycle: 'h23',
    year: 'numeric',
    month: 'numeric',
    day: 'numeric',
    hour: 'numeric',
    minute: 'numeric',
    second: 'numeric',
  });
  const fields = (ms: number): LocalFields => {
    if (!Number.isFinite(ms)) return NAN_FIELDS;
    const f: LocalFields = { year: 0, month: 0, day: 0, hours: 0, minutes: 0, seconds: 0 };
    for (const part of format.formatToParts(ms)) {
      const v = Number(part.value);
      switch (part.type) {
        case 'year':
          f.year = v;
          break;
        case 'month':
          f.month = v;
          break;
        case 'day':
          f.day = v;
          break;
        case 'hour':
          f.hours = v;
          break;
        case 'minute':
          f.minutes = v;
          break;
        case 'second':
          f.seconds = v;
          break;
      }
    }
    return f;
  };
  const offsetAt = (ms: number): number => utcOfFields(fields(ms)) - (ms - normaliseMs(ms));
  return {
    fields,
    fromFields(year, month, day, hours, minutes, seconds) {
      const wall = Date.UTC(year, month - 1, day, hours, minutes, seconds);
      if (!Number.isFinite(wall)) return NaN;
      const before = offsetAt(wall - DAY_MS);
      const after = offsetAt(wall + DAY_MS);
      const a = wall - before;
      const b = wall - after;
      const aFits = offsetAt(a) === before;
      const bFits = offsetAt(b) === after;
      // Same choice as Date's local constructor: the earlier of two repeated
      // wall times, and for a skipped wall time the offset in force before it.
      if (aFits && bFits) return Math.min(a, b);
      if (aFits) return a;
      if (bFits) return b;
      return a;
    },
  };
}

function normaliseMs(ms: number): number {
  return ms - 1000 * Math.floor(ms / 1000);
}

const zoneCalendars = new Map<string, LocalCalendar>();

/** The calendar of an IANA time zone, or the device's when none is named. */
export function calendarFor(timeZone?: string): LocalCalendar {
  if (!timeZone) return deviceCalendar;
  let cal = zoneCalendars.get(timeZone);
  if (!cal) {
    cal = makeZoneCalendar(timeZone);
    zoneCalendars.set(timeZone, cal);
  }
  return cal;
}

/**
 * The instant of a fractional UT hour count on a calendar date; hours outside
 * 0-23 carry into the neighbouring days, NaN gives NaN. Sub-seconds are dropped.
 */
export function toInstant(hoursUt: number, year: number, month: number, day: number): number {
  if (!Number.isFinite(hoursUt)) return NaN;
  const hours = Math.floor(hoursUt);
  const minutes = Math.floor((hoursUt - hours) * 60);
  const seconds = Math.floor((hoursUt - (hours + minutes / 60)) * 3600);
  return Date.UTC(year, month - 1, day, hours, minutes, seconds);
}

/** Same local clock time n calendar days later; milliseconds are dropped. */
export function addDays(ms: number, n: number, calendar: LocalCalendar = deviceCalendar): number {
  const f = calendar.fields(ms);
  return calendar.fromFields(f.year, f.month, f.day + n, f.hours, f.minutes, f.seconds);
}

export function isLeapYear(year: number): boolean {
  return year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
}

const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

/** Local day of the year, 1 January being 1. */
export function dayOfYear(ms: number, calendar: LocalCalendar = deviceCalendar): number {
  const f = calendar.fields(ms);
  let n = f.day;
  for (let m = 1; m < f.month; m++) n += m === 2 && isLeapYear(f.year) ? 29 : MONTH_DAYS[m - 1];
  return n;
}

/** How prayer instants are brought onto a whole minute. */
export const Rounding = { Nearest: 'nearest', Up: 'up', None: 'none' } as const;
export type Rounding = (typeof Rounding)[keyof typeof Rounding];

/** Rounds by the UTC seconds field; any sub-second part is left as it is. */
export function roundToMinute(ms: number, rounding: Rounding): number {
  if (!Number.isFinite(ms) || rounding === Rounding.None) return ms;
  const s = normalise60(Math.floor(ms / 1000));
  if (rounding === Rounding.Up) return ms + (60 - s) * 1000;
  return s >= 30 ? ms + (60 - s) * 1000 : ms - s * 1000;
}

function normalise60(x: number): number {
  return x - 60 * Math.floor(x / 60);
}
