// Seasonal twilight of the Moonsighting Committee: minutes before sunrise and
// after sunset that follow the distance from the summer solstice.
import { isLeapYear } from './localCalendar';

/** Days since the local summer solstice (northern: shifted by ten days, southern: the June solstice). */
export function daysSinceSolstice(dayOfYear: number, year: number, latitude: number): number {
  const daysInYear = isLeapYear(year) ? 366 : 365;
  const solsticeDay = isLeapYear(year) ? 173 : 172;
  if (latitude >= 0) {
    let d = dayOfYear + 10;
    if (d >= daysInYear) d -= daysInYear;
    return d;
  }
  let d = dayOfYear - solsticeDay;
  if (d < 0) d += daysInYear;
  return d;
}

function seasonalMinutes(n: number, a: number, b: number, c: number, d: number): number {
  if (n < 91) return a + ((b - a) / 91) * n;
  if (n < 137) return b + ((c - b) / 46) * (n - 91);
  if (n < 183) return c + ((d - c) / 46) * (n - 137);
  if (n < 229) return d + ((c - d) / 46) * (n - 183);
  if (n < 275) return c + ((b - c) / 46) * (n - 229);
  return b + ((a - b) / 91) * (n - 275);
}

/** Minutes of morning twilight before sunrise. */
export function morningTwilightMinutes(latitude: number, dayOfYear: number, year: number): number {
  const x = Math.abs(latitude);
  return seasonalMinutes(
    daysSinceSolstice(dayOfYear, year, latitude),
    75 + (28.65 / 55) * x,
    75 + (19.44 / 55) * x,
    75 + (32.74 / 55) * x,
    75 + (48.1 / 55) * x,
  );
}

/** Minutes of evening twilight after sunset. */
export function eveningTwilightMinutes(latitude: number, dayOfYear: number, year: number): number {
  const x = Math.abs(latitude);
  return seasonalMinutes(
    daysSinceSolstice(dayOfYear, year, latitude),
    75 + (25.6 / 55) * x,
    75 + (2.05 / 55) * x,
    75 - (9.21 / 55) * x,
    75 + (6.14 / 55) * x,
  );
}

/** Seasonal Fajr: sunrise (epoch ms) less the twilight, in whole seconds. */
export function seasonAdjustedMorningTwilight(latitude: number, dayOfYear: number, year: number, sunrise: number): number {
  return sunrise + Math.floor(-60 * morningTwilightMinutes(latitude, dayOfYear, year) + 0.5) * 1000;
}

/** Seasonal Isha: sunset (epoch ms) plus the twilight, in whole seconds. */
export function seasonAdjustedEveningTwilight(latitude: number, dayOfYear: number, year: number, sunset: number): number {
  return sunset + Math.floor(60 * eveningTwilightMinutes(latitude, dayOfYear, year) + 0.5) * 1000;
}
