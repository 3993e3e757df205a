import { HighLatitudeRule, Madhab, type TimeAdjustments } from './calculationParameters';
import { addDays, calendarFor, type LocalCalendar } from './localCalendar';
import { methodParameters } from './presets';
import { NightTimes, Prayer, PrayerDay } from './prayerDay';
import { qiblaBearing } from './qibla';
import type { PrayerConfig, PrayerKey } from './types';

/** Everything the prayer screens show for one instant. */
export interface PrayerSchedule {
  fajr: Date;
  sunrise: Date;
  dhuhr: Date;
  asr: Date;
  maghrib: Date;
  isha: Date;
  middleOfTheNight: Date;
  lastThirdOfTheNight: Date;
  nextPrayerKey: PrayerKey;
  nextPrayerTime: Date;
  /** Degrees clockwise from true north, unrounded, in [0, 360). */
  qiblaDegrees: number;
}

const DAY_MS = 86_400_000;
const ADJUSTMENT_KEYS: readonly (keyof TimeAdjustments)[] = ['fajr', 'sunrise', 'dhuhr', 'asr', 'maghrib', 'isha'];

function madhabOf(value: string): Madhab {
  return value === 'hanafi' ? Madhab.Hanafi : Madhab.Shafi;
}

function highLatitudeRuleOf(value: string): HighLatitudeRule {
  if (value === 'SeventhOfTheNight') return HighLatitudeRule.SeventhOfTheNight;
  if (value === 'TwilightAngle') return HighLatitudeRule.TwilightAngle;
  return HighLatitudeRule.MiddleOfTheNight;
}

/**
 * The instant 24 hours on, whose day gives the next Fajr once Isha has passed.
 * Late on the evening before clocks spring forward that lands two calendar
 * days on and would skip a Fajr; there the same clock time tomorrow is used.
 */
function nextDayInstant(nowMs: number, calendar: LocalCalendar): number {
  const later = nowMs + DAY_MS;
  const tomorrow = addDays(nowMs, 1, calendar);
  const a = calendar.fields(later);
  const b = calendar.fields(tomorrow);
  return a.year === b.year && a.month === b.month && a.day === b.day ? later : tomorrow;
}

/**
 * The day's times, night markers, next time and qibla for a settings record at
 * `now`. The day is `now`'s calendar day in `timeZone`, or on the device when
 * no zone is named.
 */
export function computePrayerSchedule(config: PrayerConfig, now: Date | number, timeZone?: string): PrayerSchedule {
  const calendar = calendarFor(timeZone);
  const coordinates = { latitude: config.latitude, longitude: config.longitude };
  const params = methodParameters(config.method);
  params.madhab = madhabOf(config.madhab);
  params.highLatitudeRule = highLatitudeRuleOf(config.highLatitudeRule);
  for (const key of ADJUSTMENT_KEYS) {
    const v = config.offsets?.[key];
    // A corrupted backup must not turn every time invalid: non-numbers count 0.
    params.adjustments[key] = typeof v === 'number' && Number.isFinite(v) ? v : 0;
  }

  const nowMs = +now;
  const day = new PrayerDay(coordinates, nowMs, params, calendar);
  const night = new NightTimes(day);
  const next = day.nextPrayer(nowMs);

  let nextPrayerKey: PrayerKey;
  let nextPrayerTime: Date;
  if (next === Prayer.None) {
    nextPrayerKey = 'fajr';
    nextPrayerTime = new PrayerDay(coordinates, nextDayInstant(nowMs, calendar), params, calendar).fajr;
  } else {
    nextPrayerKey = next;
    nextPrayerTime = day[next];
  }

  return {
    fajr: day.fajr,
    sunrise: day.sunrise,
    dhuhr: day.dhuhr,
    asr: day.asr,
    maghrib: day.maghrib,
    isha: day.isha,
    middleOfTheNight: night.middleOfTheNight,
    lastThirdOfTheNight: night.lastThirdOfTheNight,
    nextPrayerKey,
    nextPrayerTime,
    qiblaDegrees: qiblaBearing(coordinates),
  };
}

const pad2 = (n: number): string => String(n).padStart(2, '0');

/** HH:MM:SS from `from` to `target`, never negative; "--:--:--" when either is invalid. */
export function formatCountdown(target: Date | number, from: Date | number): string {
  const diffMs = +target - +from;
  if (Number.isNaN(diffMs)) return '--:--:--';
  const s = Math.max(0, Math.floor(diffMs / 1000));
  return `${pad2(Math.floor(s / 3600))}:${pad2(Math.floor((s % 3600) / 60))}:${pad2(s % 60)}`;
}
