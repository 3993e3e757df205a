// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { cityPresets, methodLabels, methodParameters } from './presets';
import { defaultPrayerConfig } from './types';
import { PrayerDay } from './prayerDay';
import { localClock, useDeviceZone } from './deviceZone.testutil';

describe('methodParameters', () => {
  it.each([
    { name: 'ummalqura', method: 'MuslimWorldLeague' },
    { name: '', method: 'MuslimWorldLeague' },
    { name: undefined, method: 'MuslimWorldLeague' },
    { name: 'toString', method: 'MuslimWorldLeague' },
    { name: 'Tehran', method: 'Tehran' },
    { name: 'UmmAlQura', method: 'UmmAlQura' },
  ])('maps $name to $method', ({ name, method }) => {
    expect(methodParameters(name).method).toBe(method);
  });

  it('hands out independent records', () => {
    const untouched = methodParameters('Turkey');
    const a = methodParameters('Turkey');
    a.methodAdjustments.dhuhr = 99;
    a.adjustments.fajr = 7;
    a.fajrAngle = 1;
    expect(methodParameters('Turkey')).toEqual(untouched);
  });
});

// Worked separately from each method's published definition (twilight angles, Isha 90 minutes
// after Maghrib, Maghrib at 4.5°, minute offsets, Singapore rounding up) with the low-precision
// solar coordinates of the almanac (mean longitude and anomaly, equation of centre, obliquity),
// not the calculator's own code: Cairo (30.0444° N, 31.2357° E) on 1 March 2025, clock at UTC+2,
// Shafi Asr. The two part by seconds, the calculator's rounding to the minute by up to half a
// minute; a wrong angle, interval or offset moves a time by a minute or more.
// Moonsighting Committee is left out: its twilight depends on the season, not on an angle.
const cairoWorked: Record<string, Record<keyof ReturnType<typeof times>, string>> = {
  MuslimWorldLeague: { fajr: '05:01:29', sunrise: '06:20:58', dhuhr: '12:08:20', asr: '15:25:34', maghrib: '17:54:08', isha: '19:09:05' },
  Egyptian: { fajr: '04:54:33', sunrise: '06:20:58', dhuhr: '12:08:20', asr: '15:25:34', maghrib: '17:54:08', isha: '19:11:24' },
  Karachi: { fajr: '05:01:29', sunrise: '06:20:58', dhuhr: '12:08:20', asr: '15:25:34', maghrib: '17:54:08', isha: '19:13:43' },
  UmmAlQura: { fajr: '04:59:10', sunrise: '06:20:58', dhuhr: '12:07:20', asr: '15:25:34', maghrib: '17:54:08', isha: '19:24:08' },
  Dubai: { fajr: '05:00:33', sunrise: '06:17:58', dhuhr: '12:10:20', asr: '15:28:34', maghrib: '17:57:08', isha: '19:14:38' },
  NorthAmerica: { fajr: '05:15:20', sunrise: '06:20:58', dhuhr: '12:08:20', asr: '15:25:34', maghrib: '17:54:08', isha: '18:59:50' },
  Kuwait: { fajr: '05:01:29', sunrise: '06:20:58', dhuhr: '12:07:20', asr: '15:25:34', maghrib: '17:54:08', isha: '19:11:24' },
  Qatar: { fajr: '05:01:29', sunrise: '06:20:58', dhuhr: '12:07:20', asr: '15:25:34', maghrib: '17:54:08', isha: '19:24:08' },
  Singapore: { fajr: '04:52:14', sunrise: '06:20:58', dhuhr: '12:08:20', asr: '15:25:34', maghrib: '17:54:08', isha: '19:13:43' },
  Tehran: { fajr: '05:02:52', sunrise: '06:20:58', dhuhr: '12:07:20', asr: '15:25:34', maghrib: '18:11:13', isha: '18:55:13' },
  Turkey: { fajr: '05:01:29', sunrise: '06:13:58', dhuhr: '12:12:20', asr: '15:29:34', maghrib: '18:01:08', isha: '19:09:05' },
};

function times(method: string) {
  const pd = new PrayerDay({ latitude: 30.0444, longitude: 31.2357 }, new Date(2025, 2, 1, 12), methodParameters(method));
  return { fajr: pd.fajr, sunrise: pd.sunrise, dhuhr: pd.dhuhr, asr: pd.asr, maghrib: pd.maghrib, isha: pd.isha };
}

describe('each method against times worked from its published definition', () => {
  useDeviceZone('Etc/GMT-2', 120);

  it.each(Object.keys(cairoWorked))('%s in Cairo on 1 March 2025', (method) => {
    const got = times(method);
    for (const [prayer, worked] of Object.entries(cairoWorked[method])) {
      const [h, m, s] = worked.split(':').map(Number);
      const expected = new Date(2025, 2, 1, h, m, s).getTime();
      const offBySeconds = (got[prayer as keyof typeof got].getTime() - expected) / 1000;
      // Rounding up lands up to a minute after the exact instant, to the nearest half a minute either side.
      const [low, high] = method === 'Singapore' ? [-10, 70] : [-40, 40];
      expect(offBySeconds, `${method} ${prayer}: ${localClock(got[prayer as keyof typeof got])} for ${worked}`).toBeGreaterThanOrEqual(low);
      expect(offBySeconds, `${method} ${prayer}: ${localClock(got[prayer as keyof typeof got])} for ${worked}`).toBeLessThanOrEqual(high);
    }
  });
});

describe('lists', () => {
  it('offers eleven methods without Tehran, each with a preset of its own', () => {
    expect(methodLabels).toHaveLength(11);
    expect(methodLabels.map((m) => m.key)).not.toContain('Tehran');
    for (const m of methodLabels) expect(methodParameters(m.key).method).toBe(m.key);
  });

  it('starts the 24 cities with the default place and names only known methods', () => {
    expect(cityPresets).toHaveLength(24);
    const first = cityPresets[0];
    expect({ cityName: first.name, latitude: first.latitude, longitude: first.longitude, method: first.method }).toEqual({
      cityName: defaultPrayerConfig.cityName,
      latitude: defaultPrayerConfig.latitude,
      longitude: defaultPrayerConfig.longitude,
      method: defaultPrayerConfig.method,
    });
    for (const c of cityPresets) expect(methodParameters(c.method).method).toBe(c.method);
    expect(new Set(cityPresets.map((c) => c.name)).size).toBe(24);
  });
});
