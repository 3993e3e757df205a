// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { computePrayerSchedule, formatCountdown } from './schedule';
import { defaultPrayerConfig, type PrayerConfig } from './types';
import { localClock, localStamp, useDeviceZone } from './deviceZone.testutil';

const config = (over: Partial<PrayerConfig> = {}): PrayerConfig => ({
  ...defaultPrayerConfig,
  offsets: { ...defaultPrayerConfig.offsets },
  ...over,
});

describe('computePrayerSchedule in Makkah, device at UTC+3', () => {
  useDeviceZone('Asia/Riyadh', 180);

  it('gives the default place its times, night markers and qibla', () => {
    const s = computePrayerSchedule(config(), new Date(2025, 0, 1, 15, 0));
    expect([s.fajr, s.sunrise, s.dhuhr, s.asr, s.maghrib, s.isha].map(localClock)).toEqual([
      '05:37',
      '06:59',
      '12:24',
      '15:29',
      '17:50',
      '19:20',
    ]);
    expect([localClock(s.middleOfTheNight), localClock(s.lastThirdOfTheNight)]).toEqual(['23:44', '01:42']);
    expect(s.nextPrayerKey).toBe('asr');
    expect(+s.nextPrayerTime).toBe(+s.asr);
    expect(Math.round(s.qiblaDegrees)).toBe(325);
  });

  it('moves on at the exact minute of a time and names sunrise between Fajr and sunrise', () => {
    const base = computePrayerSchedule(config(), new Date(2025, 0, 1, 12));
    expect(computePrayerSchedule(config(), new Date(+base.fajr - 1)).nextPrayerKey).toBe('fajr');
    expect(computePrayerSchedule(config(), base.fajr).nextPrayerKey).toBe('sunrise');
    expect(computePrayerSchedule(config(), new Date(+base.fajr + 30 * 60_000)).nextPrayerKey).toBe('sunrise');
    expect(computePrayerSchedule(config(), base.sunrise).nextPrayerKey).toBe('dhuhr');
  });

  it('looks exactly 24 hours ahead for Fajr once Isha has passed', () => {
    const now = new Date(2025, 0, 1, 21, 15, 30);
    const s = computePrayerSchedule(config(), now);
    expect(s.nextPrayerKey).toBe('fajr');
    const tomorrow = computePrayerSchedule(config(), new Date(+now + 86_400_000));
    expect(+s.nextPrayerTime).toBe(+tomorrow.fajr);
    expect(localStamp(s.nextPrayerTime).slice(0, 10)).toBe('2025-01-02');
    // Today's rows stay today's.
    expect(localStamp(s.fajr).slice(0, 10)).toBe('2025-01-01');
  });

  it('reads the school, the user offsets and odd stored values', () => {
    const now = new Date(2025, 0, 1, 12);
    expect(localClock(computePrayerSchedule(config({ madhab: 'hanafi' }), now).asr)).toBe('16:14');
    expect(localClock(computePrayerSchedule(config({ madhab: 'Hanafi' }), now).asr)).toBe('15:29');
    const shifted = computePrayerSchedule(config({ offsets: { fajr: 2, sunrise: 0, dhuhr: -1, asr: 0, maghrib: 0, isha: 5 } }), now);
    expect([shifted.fajr, shifted.dhuhr, shifted.isha].map(localClock)).toEqual(['05:39', '12:23', '19:25']);
    const broken = { ...config(), offsets: { fajr: 'x', isha: null } } as unknown as PrayerConfig;
    expect(localClock(computePrayerSchedule(broken, now).isha)).toBe('19:20');
    const noOffsets = { ...config() } as Partial<PrayerConfig>;
    delete noOffsets.offsets;
    expect(localClock(computePrayerSchedule(noOffsets as PrayerConfig, now).fajr)).toBe('05:37');
  });

  it('takes the day from the named zone rather than the device', () => {
    const now = Date.UTC(2025, 0, 1, 22, 30); // 01:30 on 2 January in Makkah
    process.env.TZ = 'America/New_York'; // 17:30 on 1 January on this device
    const named = computePrayerSchedule(config(), now, 'Asia/Riyadh');
    process.env.TZ = 'Asia/Riyadh';
    const device = computePrayerSchedule(config(), now);
    expect(named).toEqual(device);
    expect(localStamp(named.fajr).slice(0, 10)).toBe('2025-01-02');
  });
});

describe('computePrayerSchedule far north', () => {
  useDeviceZone('Europe/Oslo', 60, 120);

  it('keeps working in polar day with the custom place of a device location', () => {
    const polar = config({ cityName: 'Custom (70.00, 20.00)', latitude: 70, longitude: 20, method: 'MuslimWorldLeague' });
    const s = computePrayerSchedule(polar, new Date(2025, 5, 21, 15));
    expect(Number.isNaN(+s.sunrise)).toBe(true);
    expect(Number.isNaN(+s.maghrib)).toBe(true);
    expect(Number.isNaN(+s.dhuhr)).toBe(false);
    expect(['fajr', 'sunrise', 'dhuhr', 'asr', 'maghrib', 'isha']).toContain(s.nextPrayerKey);
  });

  it('honours the stored high-latitude rule', () => {
    const london = config({ latitude: 51.5074, longitude: -0.1278, method: 'MuslimWorldLeague' });
    const now = new Date(2025, 5, 21, 12);
    const middle = computePrayerSchedule(london, now);
    const seventh = computePrayerSchedule({ ...london, highLatitudeRule: 'SeventhOfTheNight' }, now);
    const unknown = computePrayerSchedule({ ...london, highLatitudeRule: 'seventh' }, now);
    expect(+seventh.fajr).toBeGreaterThan(+middle.fajr);
    expect(+unknown.fajr).toBe(+middle.fajr);
  });
});

describe('computePrayerSchedule on the night the clocks spring forward', () => {
  useDeviceZone('America/New_York', -300, -240);
  const newYork = config({ cityName: 'New York, USA', latitude: 40.7128, longitude: -74.006, method: 'NorthAmerica' });

  it("still counts down to the next morning's Fajr in the last hour before midnight", () => {
    // 23:30 on 8 March 2025; 24 hours on is 00:30 on 10 March, local time.
    const now = new Date(2025, 2, 8, 23, 30);
    const s = computePrayerSchedule(newYork, now);
    expect(s.nextPrayerKey).toBe('fajr');
    expect(localStamp(s.nextPrayerTime).slice(0, 10)).toBe('2025-03-09');
    const earlier = computePrayerSchedule(newYork, new Date(2025, 2, 8, 22, 30));
    expect(+earlier.nextPrayerTime).toBe(+s.nextPrayerTime);
  });

  it('looks 24 hours ahead on the evening the clocks go back', () => {
    const now = new Date(2025, 10, 1, 23, 30);
    const s = computePrayerSchedule(newYork, now);
    const fajr = computePrayerSchedule(newYork, new Date(2025, 10, 2, 12)).fajr;
    expect(+s.nextPrayerTime).toBe(+fajr);
  });
});

describe('formatCountdown', () => {
  const from = Date.UTC(2025, 0, 1, 12);
  it.each([
    { deltaMs: 0, text: '00:00:00' },
    { deltaMs: -5_000, text: '00:00:00' },
    { deltaMs: 999, text: '00:00:00' },
    { deltaMs: 3_723_400, text: '01:02:03' },
    { deltaMs: 86_399_000, text: '23:59:59' },
    { deltaMs: 100 * 3_600_000, text: '100:00:00' },
    { deltaMs: NaN, text: '--:--:--' },
  ])('writes $deltaMs ms as $text', ({ deltaMs, text }) => {
    expect(formatCountdown(from + deltaMs, from)).toBe(text);
  });
});
