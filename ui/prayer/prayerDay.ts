import { CalculationParameters, shadowFactor, type TimeAdjustments } from './calculationParameters';
import { addDays, dayOfYear, deviceCalendar, roundToMinute, Rounding, toInstant, type LocalCalendar } from './localCalendar';
import { seasonAdjustedEveningTwilight, seasonAdjustedMorningTwilight } from './seasonalTwilight';
import { SolarDay, type Coordinates } from './solarDay';

/** What `nextPrayer` answers; `None` means the day's Isha has passed. */
export const Prayer = {
  Fajr: 'fajr',
  Sunrise: 'sunrise',
  Dhuhr: 'dhuhr',
  Asr: 'asr',
  Maghrib: 'maghrib',
  Isha: 'isha',
  None: 'none',
} as const;
export type Prayer = (typeof Prayer)[keyof typeof Prayer];

const MINUTE_MS = 60_000;
const MOONSIGHTING = 'MoonsightingCommittee';

function offsetMinutes(adjustments: Partial<TimeAdjustments> | undefined, key: keyof TimeAdjustments): number {
  const v = adjustments?.[key];
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
}

/**
 * The six times of the local calendar day of `date`. A time the sun never
 * reaches is an Invalid Date, which every ordering comparison treats as false.
 */
export class PrayerDay {
  readonly coordinates: Coordinates;
  readonly date: Date;
  readonly calculationParameters: CalculationParameters;
  readonly calendar: LocalCalendar;
  readonly fajr: Date;
  readonly sunrise: Date;
  readonly dhuhr: Date;
  readonly asr: Date;
  readonly maghrib: Date;
  readonly isha: Date;

  constructor(
    coordinates: Coordinates,
    date: Date | number,
    calculationParameters: CalculationParameters,
    calendar: LocalCalendar = deviceCalendar,
  ) {
    const p = calculationParameters;
    const dateMs = +date;
    this.coordinates = coordinates;
    this.date = new Date(dateMs);
    this.calculationParameters = p;
    this.calendar = calendar;

    const f = calendar.fields(dateMs);
    const at = (hours: number, y = f.year, m = f.month, d = f.day) => toInstant(hours, y, m, d);
    const lat = coordinates.latitude;

    const today = new SolarDay(dateMs, coordinates, calendar);
    const dhuhr0 = at(today.transit);
    const sunrise0 = at(today.sunrise);
    const sunset0 = at(today.sunset);

    const tomorrowMs = addDays(dateMs, 1, calendar);
    const tomorrow = new SolarDay(tomorrowMs, coordinates, calendar);
    const tf = calendar.fields(tomorrowMs);

    const asr0 = at(today.afternoon(shadowFactor(p.madhab)));

    const nextSunrise = at(tomorrow.sunrise, tf.year, tf.month, tf.day);
    const nightMs = nextSunrise - sunset0;
    const isMoonsighting = p.method === MOONSIGHTING;
    const portions = p.nightPortions();
    const doy = dayOfYear(dateMs, calendar);

    let fajr0 = at(today.hourAngle(-p.fajrAngle, false));
    if (isMoonsighting && lat >= 55) fajr0 = sunrise0 - nightMs / 7;
    const safeFajr = isMoonsighting ? seasonAdjustedMorningTwilight(lat, doy, f.year, sunrise0) : sunrise0 - portions.fajr * nightMs;
    if (Number.isNaN(fajr0) || safeFajr > fajr0) fajr0 = safeFajr;

    let isha0: number;
    if (p.ishaInterval > 0) {
      isha0 = sunset0 + p.ishaInterval * MINUTE_MS;
    } else {
      isha0 = at(today.hourAngle(-p.ishaAngle, true));
      if (isMoonsighting && lat >= 55) isha0 = sunset0 + nightMs / 7;
      const safeIsha = isMoonsighting ? seasonAdjustedEveningTwilight(lat, doy, f.year, sunset0) : sunset0 + portions.isha * nightMs;
      if (Number.isNaN(isha0) || safeIsha < isha0) isha0 = safeIsha;
    }

    let maghrib0 = sunset0;
    if (p.maghribAngle !== 0) {
      const a = at(today.hourAngle(-p.maghribAngle, true));
      if (sunset0 < a && isha0 > a) maghrib0 = a;
    }

    const final = (base: number, key: keyof TimeAdjustments) => {
      const offset = offsetMinutes(p.adjustments, key) + offsetMinutes(p.methodAdjustments, key);
      return new Date(roundToMinute(base + offset * MINUTE_MS, p.rounding));
    };
    this.fajr = final(fajr0, 'fajr');
    this.sunrise = final(sunrise0, 'sunrise');
    this.dhuhr = final(dhuhr0, 'dhuhr');
    this.asr = final(asr0, 'asr');
    this.maghrib = final(maghrib0, 'maghrib');
    this.isha = final(isha0, 'isha');
  }

  /** The next time after `instant`; a time counts as passed from its exact instant on. */
  nextPrayer(instant: Date | number): Prayer {
    const t = +instant;
    if (t >= +this.isha) return Prayer.None;
    if (t >= +this.maghrib) return Prayer.Isha;
    if (t >= +this.asr) return Prayer.Maghrib;
    if (t >= +this.dhuhr) return Prayer.Asr;
    if (t >= +this.sunrise) return Prayer.Dhuhr;
    if (t >= +this.fajr) return Prayer.Sunrise;
    return Prayer.Fajr;
  }
}

/** Middle and last third of the night that follows the day's Maghrib. */
export class NightTimes {
  readonly middleOfTheNight: Date;
  readonly lastThirdOfTheNight: Date;

  constructor(prayerDay: PrayerDay) {
    const tomorrow = new PrayerDay(
      prayerDay.coordinates,
      addDays(+prayerDay.date, 1, prayerDay.calendar),
      prayerDay.calculationParameters,
      prayerDay.calendar,
    );
    const maghrib = +prayerDay.maghrib;
    const nightMs = +tomorrow.fajr - maghrib;
    this.middleOfTheNight = new Date(roundToMinute(maghrib + nightMs / 2, Rounding.Nearest));
    this.lastThirdOfTheNight = new Date(roundToMinute(maghrib + (2 * nightMs) / 3, Rounding.Nearest));
  }
}
