// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { completePrayerConfig, completeReminders } from './completeProfile';
import { defaultPrayerConfig, defaultReminders } from './types';

describe('completePrayerConfig', () => {
  it.each([undefined, null, 'x', 42, []])('gives the defaults for %j', (stored) => {
    expect(completePrayerConfig(stored)).toEqual(defaultPrayerConfig);
  });

  it('keeps stored fields and fills the missing ones', () => {
    const stored = { cityName: 'Custom (1.00, 2.00)', latitude: 1, longitude: 2, method: 'Tehran', offsets: { isha: 3, fajr: 'x' } };
    expect(completePrayerConfig(stored)).toEqual({
      ...defaultPrayerConfig,
      cityName: 'Custom (1.00, 2.00)',
      latitude: 1,
      longitude: 2,
      method: 'Tehran',
      offsets: { fajr: 0, sunrise: 0, dhuhr: 0, asr: 0, maghrib: 0, isha: 3 },
    });
  });

  it('replaces a place without usable coordinates as a whole', () => {
    const c = completePrayerConfig({ cityName: 'London, United Kingdom', latitude: '51.5', longitude: -0.12 });
    expect([c.cityName, c.latitude, c.longitude]).toEqual([
      defaultPrayerConfig.cityName,
      defaultPrayerConfig.latitude,
      defaultPrayerConfig.longitude,
    ]);
  });
});

describe('completeReminders', () => {
  it('gives a fresh copy of the defaults when no list is stored', () => {
    const list = completeReminders(undefined);
    expect(list).toEqual(defaultReminders);
    list[0].enabled = false;
    expect(defaultReminders[0].enabled).toBe(true);
  });

  it('keeps a stored list, even empty, and drops entries that are not records', () => {
    expect(completeReminders([])).toEqual([]);
    const kept = completeReminders([null, { id: 'rem-x', kind: 'daily_wird', labelEn: 'X', labelAr: 'X', enabled: 'yes', timeHHMM: '' }]);
    expect(kept).toEqual([
      { id: 'rem-x', kind: 'daily_wird', labelEn: 'X', labelAr: 'X', enabled: false, soundChime: false, timeHHMM: '' },
    ]);
  });
});
