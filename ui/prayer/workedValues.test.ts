// @vitest-environment node
// The published worked values, each with the device clock in the zone they were
// worked out for.
import { describe, expect, it } from 'vitest';
import { Madhab } from './calculationParameters';
import { dayOfYear, deviceCalendar, roundToMinute, Rounding, toInstant } from './localCalendar';
import { seasonAdjustedEveningTwilight, seasonAdjustedMorningTwilight } from './seasonalTwilight';
import { methodParameters } from './presets';
import { NightTimes, PrayerDay } from './prayerDay';
import { qiblaBearing } from './qibla';
import { SolarDay } from './solarDay';
import { localClock, localStamp, useDeviceZone } from './deviceZone.testutil';

const MAKKAH = { latitude: 21.4225, longitude: 39.8262 };
const LONDON = { latitude: 51.5074, longitude: -0.1278 };
const ISTANBUL = { latitude: 41.0082, longitude: 28.9784 };
const SINGAPORE = { latitude: 1.3521, longitude: 103.8198 };

function day(
  coords: { latitude: number; longitude: number },
  y: number,
  m: number,
  d: number,
  method: string,
  madhab: Madhab = Madhab.Shafi,
) {
  const params = methodParameters(method);
  params.madhab = madhab;
  return new PrayerDay(coords, new Date(y, m - 1, d, 12), params);
}

function clocks(pd: PrayerDay) {
  return {
    fajr: localClock(pd.fajr),
    sunrise: localClock(pd.sunrise),
    dhuhr: localClock(pd.dhuhr),
    asr: localClock(pd.asr),
    maghrib: localClock(pd.maghrib),
    isha: localClock(pd.isha),
  };
}

/** Raw (unrounded) local time of a SolarDay hour count. */
function raw(hours: number, d: Date): string {
  const f = deviceCalendar.fields(+d);
  return localStamp(new Date(toInstant(hours, f.year, f.month, f.day))).slice(11);
}

describe('Makkah with Umm al-Qura, device at UTC+3', () => {
  useDeviceZone('Asia/Riyadh', 180);

  it('gives the six times and the night markers of 1 January 2025', () => {
    const pd = day(MAKKAH, 2025, 1, 1, 'UmmAlQura');
    expect(clocks(pd)).toEqual({
      fajr: '05:37',
      sunrise: '06:59',
      dhuhr: '12:24',
      asr: '15:29',
      maghrib: '17:50',
      isha: '19:20',
    });
    expect(+pd.isha - +pd.maghrib).toBe(90 * 60_000);
    const night = new NightTimes(pd);
    expect(localStamp(night.middleOfTheNight)).toBe('2025-01-01 23:44:00');
    expect(localStamp(night.lastThirdOfTheNight)).toBe('2025-01-02 01:42:00');
  });

  it('puts the Hanafi Asr at 16:14', () => {
    expect(localClock(day(MAKKAH, 2025, 1, 1, 'UmmAlQura', Madhab.Hanafi).asr)).toBe('16:14');
  });

  it('points the qibla from the preset point a few metres from the Kaaba north-west', () => {
    expect(qiblaBearing(MAKKAH)).toBeCloseTo(325, -0.5);
  });
});

describe('London and the north of Scotland on 21 June 2025, device at UTC+1', () => {
  useDeviceZone('Europe/London', 0, 60);

  it('falls back to the middle of the night when 18° is never reached (Muslim World League)', () => {
    const pd = day(LONDON, 2025, 6, 21, 'MuslimWorldLeague');
    expect(localStamp(pd.fajr)).toBe('2025-06-21 01:02:00');
    expect(localStamp(pd.isha)).toBe('2025-06-22 01:02:00');
    expect(clocks(pd)).toMatchObject({ sunrise: '04:43', dhuhr: '13:03', maghrib: '21:22' });
  });

  it('uses the seasonal twilight below 55° (Moonsighting Committee)', () => {
    const pd = day(LONDON, 2025, 6, 21, 'MoonsightingCommittee');
    expect(clocks(pd)).toMatchObject({ fajr: '02:43', maghrib: '21:25', isha: '22:42' });
  });

  it('takes the seventh of the night at 57° N when it beats the seasonal bound', () => {
    const pd = day({ latitude: 57, longitude: -2 }, 2025, 6, 21, 'MoonsightingCommittee');
    const solar = new SolarDay(pd.date, pd.coordinates);
    const f = deviceCalendar.fields(+pd.date);
    const sunrise = toInstant(solar.sunrise, f.year, f.month, f.day);
    const sunset = toInstant(solar.sunset, f.year, f.month, f.day);
    expect(localClock(new Date(roundToMinute(sunset, Rounding.Nearest)))).toBe('22:07');
    expect(clocks(pd)).toMatchObject({ sunrise: '04:13', fajr: '03:21', maghrib: '22:10', isha: '22:59' });
    // The seasonal bounds that lost lie at about 02:08 and 23:28 (quoted to
    // the minute, not rounded alike), so compare within a minute.
    const doy = dayOfYear(+pd.date);
    const morning = seasonAdjustedMorningTwilight(57, doy, 2025, sunrise);
    const evening = seasonAdjustedEveningTwilight(57, doy, 2025, sunset);
    expect(Math.abs(morning - +new Date(2025, 5, 21, 2, 8))).toBeLessThan(60_000);
    expect(Math.abs(evening - +new Date(2025, 5, 21, 23, 28))).toBeLessThan(60_000);
    expect(morning).toBeLessThan(+pd.fajr);
    expect(evening).toBeGreaterThan(+pd.isha);
  });

  it('points the qibla from London to the south-east', () => {
    expect(qiblaBearing(LONDON)).toBeCloseTo(119, 0);
  });
});

describe('Istanbul on 1 March 2025, device at UTC+3', () => {
  useDeviceZone('Europe/Istanbul', 180);

  it('moves Maghrib to the 4.5° depression with the Tehran parameters', () => {
    const pd = day(ISTANBUL, 2025, 3, 1, 'Tehran');
    const solar = new SolarDay(pd.date, ISTANBUL);
    expect(raw(solar.sunset, pd.date).slice(0, 5)).toBe('18:55');
    expect(clocks(pd)).toMatchObject({ maghrib: '19:15', isha: '20:05' });
  });

  it('adds the Diyanet minutes to the raw times', () => {
    const pd = day(ISTANBUL, 2025, 3, 1, 'Turkey');
    const solar = new SolarDay(pd.date, ISTANBUL);
    expect({
      sunrise: raw(solar.sunrise, pd.date),
      transit: raw(solar.transit, pd.date),
      asr: raw(solar.afternoon(1), pd.date),
      sunset: raw(solar.sunset, pd.date),
    }).toEqual({ sunrise: '07:38:13', transit: '13:16:21', asr: '16:25:15', sunset: '18:55:08' });
    expect(clocks(pd)).toMatchObject({ sunrise: '07:31', dhuhr: '13:21', asr: '16:29', maghrib: '19:02' });
  });
});

describe('Singapore on 1 March 2025, device at UTC+8', () => {
  useDeviceZone('Asia/Singapore', 480);

  it('rounds up where nearest rounding would round down', () => {
    const pd = day(SINGAPORE, 2025, 3, 1, 'Singapore');
    const solar = new SolarDay(pd.date, SINGAPORE);
    expect(raw(solar.sunrise, pd.date)).toBe('07:14:26');
    expect(raw(solar.transit, pd.date)).toBe('13:17:02');
    expect(clocks(pd)).toMatchObject({ sunrise: '07:15', dhuhr: '13:19' });

    const nearest = methodParameters('Singapore');
    nearest.rounding = 'nearest';
    expect(clocks(new PrayerDay(SINGAPORE, pd.date, nearest))).toMatchObject({ sunrise: '07:14', dhuhr: '13:18' });
  });
});

describe('New York, device at UTC-5', () => {
  useDeviceZone('America/New_York', -300, -240);

  it('points the qibla north-east', () => {
    expect(qiblaBearing({ latitude: 40.7128, longitude: -74.006 })).toBeCloseTo(58.5, 0);
  });
});
