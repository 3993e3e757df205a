// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { cityPresets, methodLabels, methodParameters } from './presets';
import { defaultPrayerConfig } from './types';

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
    const a = methodParameters('Turkey');
    a.methodAdjustments.dhuhr = 99;
    a.adjustments.fajr = 7;
    a.fajrAngle = 1;
    const b = methodParameters('Turkey');
    expect(b.methodAdjustments).toEqual({ fajr: 0, sunrise: -7, dhuhr: 5, asr: 4, maghrib: 7, isha: 0 });
    expect(b.adjustments.fajr).toBe(0);
    expect(b.fajrAngle).toBe(18);
  });

  it('gives the preset character of each method', () => {
    const rows = ['MuslimWorldLeague', 'Egyptian', 'Karachi', 'UmmAlQura', 'Dubai', 'MoonsightingCommittee',
      'NorthAmerica', 'Kuwait', 'Qatar', 'Singapore', 'Tehran', 'Turkey'].map((name) => {
      const p = methodParameters(name);
      return [name, p.fajrAngle, p.ishaAngle, p.ishaInterval, p.maghribAngle, p.rounding, p.madhab, p.highLatitudeRule];
    });
    expect(rows).toEqual([
      ['MuslimWorldLeague', 18, 17, 0, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['Egyptian', 19.5, 17.5, 0, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['Karachi', 18, 18, 0, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['UmmAlQura', 18.5, 0, 90, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['Dubai', 18.2, 18.2, 0, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['MoonsightingCommittee', 18, 18, 0, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['NorthAmerica', 15, 15, 0, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['Kuwait', 18, 17.5, 0, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['Qatar', 18, 0, 90, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['Singapore', 20, 18, 0, 0, 'up', 'shafi', 'MiddleOfTheNight'],
      ['Tehran', 17.7, 14, 0, 4.5, 'nearest', 'shafi', 'MiddleOfTheNight'],
      ['Turkey', 18, 17, 0, 0, 'nearest', 'shafi', 'MiddleOfTheNight'],
    ]);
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
