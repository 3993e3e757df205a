// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { CalculationParameters, HighLatitudeRule, Madhab } from './calculationParameters';
import { addDays, calendarFor, dayOfYear, deviceCalendar, roundToMinute, Rounding, toInstant } from './localCalendar';
import { methodParameters } from './presets';
import { NightTimes, Prayer, PrayerDay } from './prayerDay';
import { daysSinceSolstice } from './seasonalTwilight';
import { localClock, localStamp, useDeviceZone } from './deviceZone.testutil';

const valid = (d: Date) => !Number.isNaN(d.getTime());
const TIMES = ['fajr', 'sunrise', 'dhuhr', 'asr', 'maghrib', 'isha'] as const;

describe('nextPrayer', () => {
  useDeviceZone('Asia/Riyadh', 180);
  const pd = new PrayerDay({ latitude: 21.4225, longitude: 39.8262 }, new Date(2025, 0, 1, 12), methodParameters('UmmAlQura'));

  it('counts a time as passed from its exact instant', () => {
    const at = (d: Date, deltaMs = 0) => pd.nextPrayer(new Date(+d + deltaMs));
    expect([at(pd.fajr, -1), at(pd.fajr), at(pd.sunrise), at(pd.dhuhr), at(pd.asr), at(pd.maghrib), at(pd.isha, -1), at(pd.isha)]).toEqual([
      Prayer.Fajr,
      Prayer.Sunrise,
      Prayer.Dhuhr,
      Prayer.Asr,
      Prayer.Maghrib,
      Prayer.Isha,
      Prayer.Isha,
      Prayer.None,
    ]);
    expect(pd.nextPrayer(new Date(2025, 0, 1, 23, 59))).toBe(Prayer.None);
    expect(pd.nextPrayer(new Date(2025, 0, 1, 0, 1))).toBe(Prayer.Fajr);
  });

  it('answers Fajr when every time is invalid', () => {
    const broken = new PrayerDay({ latitude: NaN, longitude: NaN }, new Date(2025, 0, 1, 12), methodParameters('MuslimWorldLeague'));
    expect(TIMES.map((k) => valid(broken[k]))).toEqual([false, false, false, false, false, false]);
    expect(broken.nextPrayer(new Date(2025, 0, 1, 23))).toBe(Prayer.Fajr);
  });
});

describe('rounding and calendar arithmetic', () => {
  useDeviceZone('Europe/London', 0, 60);

  it.each([
    { stamp: '2025-03-01T10:00:29.500Z', rounding: Rounding.Nearest, out: '2025-03-01T10:00:00.500Z' },
    { stamp: '2025-03-01T10:00:30.000Z', rounding: Rounding.Nearest, out: '2025-03-01T10:01:00.000Z' },
    { stamp: '2025-03-01T10:00:00.000Z', rounding: Rounding.Up, out: '2025-03-01T10:01:00.000Z' },
    { stamp: '2025-03-01T10:00:01.000Z', rounding: Rounding.Up, out: '2025-03-01T10:01:00.000Z' },
    { stamp: '2025-03-01T10:00:45.250Z', rounding: Rounding.None, out: '2025-03-01T10:00:45.250Z' },
  ])('rounds $stamp $rounding to $out', ({ stamp, rounding, out }) => {
    expect(new Date(roundToMinute(Date.parse(stamp), rounding)).toISOString()).toBe(out);
  });

  it('keeps invalid instants invalid through rounding and conversion', () => {
    expect(roundToMinute(NaN, Rounding.Up)).toBeNaN();
    expect(toInstant(NaN, 2025, 1, 1)).toBeNaN();
    expect(addDays(NaN, 1)).toBeNaN();
  });

  it.each([
    { hours: -1.5, out: '2024-12-31T22:30:00.000Z' },
    { hours: 24.25, out: '2025-01-02T00:15:00.000Z' },
    { hours: 12.999999, out: '2025-01-01T12:59:59.000Z' },
  ])('carries UT hour $hours into the neighbouring day', ({ hours, out }) => {
    expect(new Date(toInstant(hours, 2025, 1, 1)).toISOString()).toBe(out);
  });

  it('adds days on the local calendar across the spring and autumn changes', () => {
    expect(localStamp(new Date(addDays(+new Date(2025, 2, 29, 12, 0, 5, 700), 1)))).toBe('2025-03-30 12:00:05');
    expect(addDays(+new Date(2025, 2, 29, 12), 1) - +new Date(2025, 2, 29, 12)).toBe(23 * 3600_000);
    expect(addDays(+new Date(2025, 9, 25, 12), 1) - +new Date(2025, 9, 25, 12)).toBe(25 * 3600_000);
    expect(localStamp(new Date(addDays(+new Date(2024, 11, 31, 8), 1)))).toBe('2025-01-01 08:00:00');
  });

  it.each([
    { y: 2025, m: 1, d: 1, doy: 1 },
    { y: 2025, m: 3, d: 1, doy: 60 },
    { y: 2024, m: 3, d: 1, doy: 61 },
    { y: 2100, m: 3, d: 1, doy: 60 },
    { y: 2000, m: 12, d: 31, doy: 366 },
  ])('day of year of $y-$m-$d is $doy', ({ y, m, d, doy }) => {
    expect(dayOfYear(+new Date(y, m - 1, d, 12))).toBe(doy);
  });

  it('agrees with a named zone calendar hour by hour through a year', () => {
    const zone = calendarFor('Europe/London');
    for (let ms = Date.UTC(2025, 0, 1); ms < Date.UTC(2026, 0, 1); ms += 3600_000 + 17_000) {
      const f = zone.fields(ms);
      expect(f).toEqual(deviceCalendar.fields(ms));
      expect(addDays(ms, 1, zone)).toBe(addDays(ms, 1, deviceCalendar));
    }
    // Inside the skipped hour and the repeated hour both pick the same instant.
    expect(zone.fromFields(2025, 3, 30, 1, 30, 0)).toBe(deviceCalendar.fromFields(2025, 3, 30, 1, 30, 0));
    expect(zone.fromFields(2025, 10, 26, 1, 30, 0)).toBe(deviceCalendar.fromFields(2025, 10, 26, 1, 30, 0));
  });
});

describe('daysSinceSolstice', () => {
  it.each([
    { doy: 356, year: 2025, lat: 51, n: 1 },
    { doy: 355, year: 2025, lat: 51, n: 0 },
    { doy: 356, year: 2024, lat: 51, n: 0 },
    { doy: 357, year: 2024, lat: 51, n: 1 },
    { doy: 172, year: 2025, lat: 57, n: 182 },
    { doy: 172, year: 2025, lat: -33.9, n: 0 },
    { doy: 171, year: 2025, lat: -33.9, n: 364 },
    { doy: 1, year: 2024, lat: -33.9, n: 194 },
    { doy: 1, year: 2025, lat: 0, n: 11 },
  ])('day $doy of $year at $lat° gives $n', ({ doy, year, lat, n }) => {
    expect(daysSinceSolstice(doy, year, lat)).toBe(n);
  });
});

describe('southern latitudes, device in Sydney', () => {
  useDeviceZone('Australia/Sydney', 660, 600);
  const SYDNEY = { latitude: -33.8688, longitude: 151.2093 };

  it('keeps the day in order in summer and winter with every method', () => {
    for (const method of ['MuslimWorldLeague', 'MoonsightingCommittee', 'UmmAlQura', 'Tehran']) {
      for (const date of [new Date(2025, 0, 15, 12), new Date(2025, 5, 21, 12)]) {
        const pd = new PrayerDay(SYDNEY, date, methodParameters(method));
        const ms = TIMES.map((k) => +pd[k]);
        expect(ms.every(Number.isFinite), `${method} ${date.toISOString()}`).toBe(true);
        expect([...ms].sort((a, b) => a - b)).toEqual(ms);
        expect(localStamp(pd.dhuhr).slice(0, 10)).toBe(localStamp(date).slice(0, 10));
      }
    }
  });
});

describe('the seventh of the night is a northern rule', () => {
  useDeviceZone('UTC', 0);

  it('takes the seasonal Fajr at 57° S in December where 57° N in June takes N/7', () => {
    const south = new PrayerDay({ latitude: -57, longitude: -2 }, new Date(2025, 11, 21, 12), methodParameters('MoonsightingCommittee'));
    const north = new PrayerDay({ latitude: 57, longitude: -2 }, new Date(2025, 5, 21, 12), methodParameters('MoonsightingCommittee'));
    const lead = (pd: PrayerDay) => (+pd.sunrise - +pd.fajr) / 60_000;
    // Southern branch, n = 183 on 21 December: the D value of the morning table.
    expect(lead(south)).toBeCloseTo(75 + (48.1 / 55) * 57, -0.5);
    expect(lead(north)).toBeLessThan(60);
  });
});

describe('polar day and polar night at 70°', () => {
  useDeviceZone('UTC', 0);
  const cases = [
    { where: '70° N in June (polar day)', lat: 70, date: new Date(2025, 5, 21, 12) },
    { where: '70° N in December (polar night)', lat: 70, date: new Date(2025, 11, 21, 12) },
    { where: '70° S in June (polar night)', lat: -70, date: new Date(2025, 5, 21, 12) },
    { where: '70° S in December (polar day)', lat: -70, date: new Date(2025, 11, 21, 12) },
  ];

  it.each(cases)('$where: no sunrise or Maghrib, Dhuhr valid, never throws', ({ lat, date }) => {
    for (const method of ['MuslimWorldLeague', 'MoonsightingCommittee', 'UmmAlQura', 'Tehran', 'Singapore']) {
      const params = methodParameters(method);
      for (const rule of Object.values(HighLatitudeRule)) {
        params.highLatitudeRule = rule;
        const pd = new PrayerDay({ latitude: lat, longitude: 20 }, date, params);
        expect(valid(pd.dhuhr)).toBe(true);
        expect(valid(pd.sunrise)).toBe(false);
        expect(valid(pd.maghrib)).toBe(false);
        const night = new NightTimes(pd);
        expect(valid(night.middleOfTheNight)).toBe(false);
        expect(() => pd.nextPrayer(date)).not.toThrow();
      }
    }
  });

  it('keeps Fajr and Isha only where their angle is reached', () => {
    // Polar day: the sun never goes 18° down, so nothing to fall back on.
    const summer = new PrayerDay({ latitude: 70, longitude: 20 }, new Date(2025, 5, 21, 12), methodParameters('MuslimWorldLeague'));
    expect([valid(summer.fajr), valid(summer.isha), valid(summer.asr)]).toEqual([false, false, true]);
    // Polar night at 70°: the sun still climbs above -18° around noon.
    const winter = new PrayerDay({ latitude: 70, longitude: 20 }, new Date(2025, 11, 21, 12), methodParameters('MuslimWorldLeague'));
    expect([valid(winter.fajr), valid(winter.isha)]).toEqual([true, true]);
    expect(+winter.fajr).toBeLessThan(+winter.dhuhr);
    expect(+winter.isha).toBeGreaterThan(+winter.dhuhr);
    // The Moonsighting rules at 55° and above depend on sunrise and sunset.
    const ms = new PrayerDay({ latitude: 70, longitude: 20 }, new Date(2025, 11, 21, 12), methodParameters('MoonsightingCommittee'));
    expect([valid(ms.fajr), valid(ms.isha)]).toEqual([false, false]);
    // Umm al-Qura's Isha hangs off sunset.
    const uq = new PrayerDay({ latitude: 70, longitude: 20 }, new Date(2025, 11, 21, 12), methodParameters('UmmAlQura'));
    expect(valid(uq.isha)).toBe(false);
  });

  it('answers by the comparisons that remain in polar night', () => {
    const winter = new PrayerDay({ latitude: 70, longitude: 20 }, new Date(2025, 11, 21, 12), methodParameters('MuslimWorldLeague'));
    // After Dhuhr with no Asr, Maghrib or valid Isha before the hour: Asr is next.
    expect(winter.nextPrayer(new Date(+winter.dhuhr + 60_000))).toBe(Prayer.Asr);
    expect(winter.nextPrayer(new Date(+winter.isha))).toBe(Prayer.None);
  });
});

describe('daylight-saving change days', () => {
  const cases = [
    {
      zone: 'Europe/London',
      jan: 0,
      jul: 60,
      coords: { latitude: 51.5074, longitude: -0.1278 },
      method: 'MuslimWorldLeague',
      days: [
        [2025, 3, 30],
        [2025, 10, 26],
      ],
    },
    {
      zone: 'America/New_York',
      jan: -300,
      jul: -240,
      coords: { latitude: 40.7128, longitude: -74.006 },
      method: 'NorthAmerica',
      days: [
        [2025, 3, 9],
        [2025, 11, 2],
      ],
    },
  ];
  for (const c of cases) {
    describe(c.zone, () => {
      useDeviceZone(c.zone, c.jan, c.jul);
      it.each(c.days)('gives the times of the local day %i-%i-%i, whatever the clock time asked at', (y, m, d) => {
        const ref = new PrayerDay(c.coords, new Date(y, m - 1, d, 12), methodParameters(c.method));
        for (const [h, mi] of [
          [0, 0],
          [0, 30],
          [3, 30],
          [23, 59],
        ]) {
          const pd = new PrayerDay(c.coords, new Date(y, m - 1, d, h, mi), methodParameters(c.method));
          expect(TIMES.map((k) => +pd[k])).toEqual(TIMES.map((k) => +ref[k]));
        }
        const label = `${y}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
        for (const k of ['fajr', 'sunrise', 'dhuhr', 'asr', 'maghrib'] as const) expect(localStamp(ref[k]).slice(0, 10)).toBe(label);
        // Against the day before, every time moves by about 24 hours of real
        // time, so its clock reading jumps by the hour the clocks moved.
        const prev = new PrayerDay(c.coords, new Date(y, m - 1, d - 1, 12), methodParameters(c.method));
        const shiftMin = prev.fajr.getTimezoneOffset() - ref.fajr.getTimezoneOffset();
        expect(Math.abs(shiftMin)).toBe(60);
        for (const k of TIMES) {
          expect(Math.abs(+ref[k] - +prev[k] - 86_400_000), k).toBeLessThan(5 * 60_000);
          const wallDiff = ref[k].getHours() * 60 + ref[k].getMinutes() - (prev[k].getHours() * 60 + prev[k].getMinutes());
          expect(Math.abs(wallDiff - shiftMin), k).toBeLessThan(5);
        }
        // The night markers sit between Maghrib and the next Fajr.
        const night = new NightTimes(ref);
        expect(+night.middleOfTheNight).toBeGreaterThan(+ref.maghrib);
        expect(+night.lastThirdOfTheNight).toBeGreaterThan(+night.middleOfTheNight);
      });
    });
  }
});

describe('parameters', () => {
  useDeviceZone('Asia/Riyadh', 180);

  it.each([
    { rule: HighLatitudeRule.MiddleOfTheNight, fajr: 1 / 2, isha: 1 / 2 },
    { rule: HighLatitudeRule.SeventhOfTheNight, fajr: 1 / 7, isha: 1 / 7 },
    { rule: HighLatitudeRule.TwilightAngle, fajr: 18 / 60, isha: 17 / 60 },
  ])('$rule yields night portions $fajr / $isha', ({ rule, fajr, isha }) => {
    const p = new CalculationParameters('x', { fajrAngle: 18, ishaAngle: 17, highLatitudeRule: rule });
    expect(p.nightPortions()).toEqual({ fajr, isha });
  });

  it('applies user offsets before rounding and on top of the method minutes', () => {
    const date = new Date(2025, 0, 1, 12);
    const coords = { latitude: 21.4225, longitude: 39.8262 };
    const base = new PrayerDay(coords, date, methodParameters('MuslimWorldLeague'));
    const p = methodParameters('MuslimWorldLeague');
    p.adjustments = { fajr: -2, sunrise: 0, dhuhr: 3, asr: 0, maghrib: 0, isha: 10 };
    p.madhab = Madhab.Shafi;
    const moved = new PrayerDay(coords, date, p);
    expect((+moved.fajr - +base.fajr) / 60_000).toBe(-2);
    expect((+moved.dhuhr - +base.dhuhr) / 60_000).toBe(3);
    expect((+moved.isha - +base.isha) / 60_000).toBe(10);
    expect(localClock(moved.sunrise)).toBe(localClock(base.sunrise));
  });
});
