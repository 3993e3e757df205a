import { CalculationParameters, zeroAdjustments, type TimeAdjustments } from './calculationParameters';
import { Rounding } from './localCalendar';

interface MethodPreset {
  fajrAngle: number;
  ishaAngle: number;
  ishaInterval: number;
  maghribAngle: number;
  methodAdjustments: Partial<TimeAdjustments>;
  rounding: Rounding;
}

const preset = (
  fajrAngle: number,
  ishaAngle: number,
  ishaInterval: number,
  maghribAngle: number,
  methodAdjustments: Partial<TimeAdjustments> = {},
  rounding: Rounding = Rounding.Nearest,
): MethodPreset => ({ fajrAngle, ishaAngle, ishaInterval, maghribAngle, methodAdjustments, rounding });

const METHOD_PRESETS: Readonly<Record<string, MethodPreset>> = Object.freeze({
  MuslimWorldLeague: preset(18, 17, 0, 0, { dhuhr: 1 }),
  Egyptian: preset(19.5, 17.5, 0, 0, { dhuhr: 1 }),
  Karachi: preset(18, 18, 0, 0, { dhuhr: 1 }),
  UmmAlQura: preset(18.5, 0, 90, 0),
  Dubai: preset(18.2, 18.2, 0, 0, { sunrise: -3, dhuhr: 3, asr: 3, maghrib: 3 }),
  MoonsightingCommittee: preset(18, 18, 0, 0, { dhuhr: 5, maghrib: 3 }),
  NorthAmerica: preset(15, 15, 0, 0, { dhuhr: 1 }),
  Kuwait: preset(18, 17.5, 0, 0),
  Qatar: preset(18, 0, 90, 0),
  Singapore: preset(20, 18, 0, 0, { dhuhr: 1 }, Rounding.Up),
  Tehran: preset(17.7, 14, 0, 4.5),
  Turkey: preset(18, 17, 0, 0, { sunrise: -7, dhuhr: 5, asr: 4, maghrib: 7 }),
});

const FALLBACK_METHOD = 'MuslimWorldLeague';

/**
 * A fresh parameter record for a stored method name. Names match exactly;
 * anything else (other letter case, empty, missing) is Muslim World League.
 */
export function methodParameters(name?: string | null): CalculationParameters {
  const method = typeof name === 'string' && Object.hasOwn(METHOD_PRESETS, name) ? name : FALLBACK_METHOD;
  const p = METHOD_PRESETS[method];
  return new CalculationParameters(method, {
    fajrAngle: p.fajrAngle,
    ishaAngle: p.ishaAngle,
    ishaInterval: p.ishaInterval,
    maghribAngle: p.maghribAngle,
    methodAdjustments: { ...zeroAdjustments(), ...p.methodAdjustments },
    rounding: p.rounding,
  });
}

export interface MethodLabel {
  readonly key: string;
  readonly label: string;
}

/** Methods the interface offers, in menu order; the same labels in both languages. */
export const methodLabels: readonly MethodLabel[] = Object.freeze(
  [
    { key: 'UmmAlQura', label: 'Umm al-Qura University, Makkah' },
    { key: 'MuslimWorldLeague', label: 'Muslim World League' },
    { key: 'Egyptian', label: 'Egyptian General Authority' },
    { key: 'NorthAmerica', label: 'ISNA (North America)' },
    { key: 'Karachi', label: 'University of Islamic Sciences, Karachi' },
    { key: 'Dubai', label: 'Dubai' },
    { key: 'Qatar', label: 'Qatar' },
    { key: 'Kuwait', label: 'Kuwait' },
    { key: 'Singapore', label: 'Singapore (MUIS)' },
    { key: 'Turkey', label: 'Diyanet, Turkey' },
    { key: 'MoonsightingCommittee', label: 'Moonsighting Committee' },
  ].map((m) => Object.freeze(m)),
);

export interface CityPreset {
  readonly name: string;
  readonly latitude: number;
  readonly longitude: number;
  readonly method: string;
}

const city = (name: string, latitude: number, longitude: number, method: string): CityPreset =>
  Object.freeze({ name, latitude, longitude, method });

/** Places the location select offers, in order; `name` is also the stored `cityName`. */
export const cityPresets: readonly CityPreset[] = Object.freeze([
  city('Makkah, Saudi Arabia', 21.4225, 39.8262, 'UmmAlQura'),
  city('Madinah, Saudi Arabia', 24.4672, 39.6111, 'UmmAlQura'),
  city('Riyadh, Saudi Arabia', 24.7136, 46.6753, 'UmmAlQura'),
  city('Cairo, Egypt', 30.0444, 31.2357, 'Egyptian'),
  city('Alexandria, Egypt', 31.2001, 29.9187, 'Egyptian'),
  city('Dubai, UAE', 25.2048, 55.2708, 'Dubai'),
  city('Doha, Qatar', 25.2854, 51.531, 'Qatar'),
  city('Kuwait City, Kuwait', 29.3759, 47.9774, 'Kuwait'),
  city('Istanbul, Turkey', 41.0082, 28.9784, 'Turkey'),
  city('London, United Kingdom', 51.5074, -0.1278, 'MuslimWorldLeague'),
  city('Paris, France', 48.8566, 2.3522, 'MuslimWorldLeague'),
  city('Berlin, Germany', 52.52, 13.405, 'MuslimWorldLeague'),
  city('New York, USA', 40.7128, -74.006, 'NorthAmerica'),
  city('Chicago, USA', 41.8781, -87.6298, 'NorthAmerica'),
  city('Toronto, Canada', 43.6532, -79.3832, 'NorthAmerica'),
  city('Karachi, Pakistan', 24.8607, 67.0011, 'Karachi'),
  city('Lahore, Pakistan', 31.5204, 74.3587, 'Karachi'),
  city('Jakarta, Indonesia', -6.2088, 106.8456, 'Singapore'),
  city('Kuala Lumpur, Malaysia', 3.139, 101.6869, 'Singapore'),
  city('Singapore', 1.3521, 103.8198, 'Singapore'),
  city('Casablanca, Morocco', 33.5731, -7.5898, 'MuslimWorldLeague'),
  city('Amman, Jordan', 31.9454, 35.9284, 'MuslimWorldLeague'),
  city('Sydney, Australia', -33.8688, 151.2093, 'MuslimWorldLeague'),
  city('Tokyo, Japan', 35.6762, 139.6503, 'MuslimWorldLeague'),
]);

/** The preset with exactly this name, if any. */
export function findCityPreset(name: string): CityPreset | undefined {
  return cityPresets.find((c) => c.name === name);
}
