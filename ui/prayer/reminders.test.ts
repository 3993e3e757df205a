// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeAudioContext, installFakeAudioContext } from '../audio/testing/FakeAudioContext';
import { createReminderChecker, fireReminder, type CheckReminders } from './reminders';
import { computePrayerSchedule } from './schedule';
import { defaultPrayerConfig, makeDefaultReminders, type ReminderRecord } from './types';
import { useDeviceZone } from './deviceZone.testutil';

class FakeNotification {
  static permission: NotificationPermission = 'default';
  static shown: { title: string; body?: string }[] = [];
  constructor(title: string, options?: NotificationOptions) {
    FakeNotification.shown.push({ title, body: options?.body });
  }
}

useDeviceZone('Asia/Riyadh', 180);

let check: CheckReminders;
let toasts: string[];
let restoreAudio: () => void;
const toast = (text: string) => toasts.push(text);
const chimes = () => FakeAudioContext.instances.map((c) => c.oscillators[0]?.frequency.value);

/** Two checks 30 s apart inside one minute, as the shell's timer makes them. */
function checkTwiceAt(clock: Date, reminders: ReminderRecord[] = makeDefaultReminders(), lang = 'en') {
  vi.setSystemTime(clock);
  check(reminders, defaultPrayerConfig, lang, toast);
  vi.setSystemTime(+clock + 30_000);
  check(reminders, defaultPrayerConfig, lang, toast);
}

beforeEach(() => {
  vi.useFakeTimers();
  restoreAudio = installFakeAudioContext();
  check = createReminderChecker();
  toasts = [];
  FakeNotification.permission = 'default';
  FakeNotification.shown = [];
});

afterEach(() => {
  restoreAudio();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('fixed-time reminders', () => {
  it('alerts "Morning Adhkar reminder" once with a 528 Hz chime across the two checks of 06:30', () => {
    checkTwiceAt(new Date(2025, 2, 5, 6, 30, 5));
    expect(toasts).toEqual(['Morning Adhkar reminder']);
    expect(chimes()).toEqual([528]);
  });

  it('stays silent at 21:00 while "rem-wird" is off, and speaks once it is on', () => {
    checkTwiceAt(new Date(2025, 2, 5, 21, 0, 1));
    expect(toasts).toEqual([]);
    const list = makeDefaultReminders().map((r) => (r.id === 'rem-wird' ? { ...r, enabled: true } : r));
    checkTwiceAt(new Date(2025, 2, 6, 21, 0, 1), list);
    expect(toasts).toEqual(['Daily Quran reading goal']);
    expect(chimes()).toEqual([]); // its chime is off
  });

  it('reminds of Al-Kahf at 10:30 on a Friday only', () => {
    checkTwiceAt(new Date(2025, 2, 6, 10, 30, 0)); // Thursday
    expect(toasts).toEqual([]);
    checkTwiceAt(new Date(2025, 2, 7, 10, 30, 0)); // Friday
    expect(toasts).toEqual(['Friday Surah Al-Kahf reminder']);
  });

  it('uses the Arabic label in Arabic', () => {
    checkTwiceAt(new Date(2025, 2, 5, 17, 30, 0), makeDefaultReminders(), 'ar');
    expect(toasts).toEqual(['تذكير أذكار المساء']);
  });

  it('does not fire again after being turned off and on within the fired minute', () => {
    const on = makeDefaultReminders();
    const off = on.map((r) => (r.id === 'rem-morning' ? { ...r, enabled: false } : r));
    vi.setSystemTime(new Date(2025, 2, 5, 6, 30, 0));
    check(on, defaultPrayerConfig, 'en', toast);
    vi.setSystemTime(new Date(2025, 2, 5, 6, 30, 20));
    check(off, defaultPrayerConfig, 'en', toast);
    vi.setSystemTime(new Date(2025, 2, 5, 6, 30, 50));
    check(on, defaultPrayerConfig, 'en', toast);
    expect(toasts).toEqual(['Morning Adhkar reminder']);
  });

  it('never fires a cleared time', () => {
    const list = makeDefaultReminders().map((r) => (r.timeHHMM !== undefined ? { ...r, timeHHMM: '' } : r));
    for (const clock of ['00:00', '06:30', '17:30', '10:30']) {
      const [h, m] = clock.split(':').map(Number);
      checkTwiceAt(new Date(2025, 2, 7, h, m, 10), list);
    }
    expect(toasts).toEqual([]);
  });

  it('fires again the next day and treats a missing list as the defaults', () => {
    checkTwiceAt(new Date(2025, 2, 5, 6, 30, 0));
    vi.setSystemTime(new Date(2025, 2, 6, 6, 30, 0));
    check(undefined, undefined, 'en', toast);
    expect(toasts).toEqual(['Morning Adhkar reminder', 'Morning Adhkar reminder']);
  });
});

describe('azan reminders', () => {
  const day = new Date(2025, 2, 5, 12);
  const schedule = computePrayerSchedule(defaultPrayerConfig, day);
  const onlyAzan = (minutesBefore?: number) =>
    makeDefaultReminders()
      .filter((r) => r.kind === 'azan')
      .map((r) => ({ ...r, minutesBefore }));

  it('announces Fajr once at its minute with the chime', () => {
    checkTwiceAt(schedule.fajr, onlyAzan(0));
    expect(toasts).toEqual(['Prayer time: Fajr']);
    expect(chimes()).toEqual([528]);
  });

  it('writes the Arabic alert as "موعد أذان الفجر"', () => {
    checkTwiceAt(schedule.fajr, onlyAzan(), 'ar');
    expect(toasts).toEqual(['موعد أذان الفجر']);
  });

  it('comes ten minutes early for each of the five prayers and never at sunrise', () => {
    const minutes: number[] = [];
    const start = new Date(2025, 2, 5, 0, 0, 15);
    for (let i = 0; i < 24 * 60; i++) {
      vi.setSystemTime(+start + i * 60_000);
      const before = toasts.length;
      check(onlyAzan(10), defaultPrayerConfig, 'en', toast);
      if (toasts.length > before) minutes.push(i);
    }
    const expected = (['fajr', 'dhuhr', 'asr', 'maghrib', 'isha'] as const).map((k) => {
      const t = new Date(+schedule[k] - 10 * 60_000);
      return t.getHours() * 60 + t.getMinutes();
    });
    expect(minutes).toEqual(expected);
    expect(toasts).toEqual(['Fajr', 'Dhuhr', 'Asr', 'Maghrib', 'Isha'].map((p) => `Prayer time: ${p}`));
    const sunrise = schedule.sunrise.getHours() * 60 + schedule.sunrise.getMinutes();
    expect(minutes).not.toContain(sunrise - 10);
  });

  it('raises one alert when two azan reminders come due in the same minute', () => {
    checkTwiceAt(schedule.dhuhr, [...onlyAzan(0), { ...onlyAzan(0)[0], id: 'rem-azan-2' }]);
    expect(toasts).toEqual(['Prayer time: Dhuhr']);
  });
});

describe('fireReminder', () => {
  it('adds a system notification only when permission is granted', () => {
    vi.stubGlobal('Notification', FakeNotification);
    fireReminder('Prayer time: Asr', false, toast);
    FakeNotification.permission = 'denied';
    fireReminder('Prayer time: Asr', false, toast);
    FakeNotification.permission = 'granted';
    fireReminder('Prayer time: Maghrib', true, toast);
    expect(toasts).toEqual(['Prayer time: Asr', 'Prayer time: Asr', 'Prayer time: Maghrib']);
    expect(FakeNotification.shown).toEqual([{ title: 'Mirāq', body: 'Prayer time: Maghrib' }]);
    expect(chimes()).toEqual([528]);
  });

  it('keeps the toast when there is no Notifications interface or it throws', () => {
    fireReminder('x', false, toast);
    vi.stubGlobal(
      'Notification',
      class {
        static permission = 'granted';
        constructor() {
          throw new TypeError('Illegal constructor');
        }
      },
    );
    expect(() => fireReminder('y', true, toast)).not.toThrow();
    expect(toasts).toEqual(['x', 'y']);
  });
});
