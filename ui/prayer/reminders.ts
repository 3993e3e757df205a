// Reminder alerts. The shell calls `checkReminders` every 30 s; a reminder
// whose local minute has come alerts once, remembered by a key that names the
// minute, for the life of the page.
import { playTone } from '../audio/playTone';
import { completePrayerConfig, completeReminders } from './completeProfile';
import { azanPrayers } from './prayerLabels';
import { computePrayerSchedule } from './schedule';
import type { PrayerConfig, ReminderRecord } from './types';

export type ShowToast = (text: string) => void;

/** Frequency of the reminder chime. */
const CHIME_HZ = 528;
/** Title of the system notification. */
const NOTIFICATION_TITLE = 'Mirāq';
const MINUTE_MS = 60_000;

const pad2 = (n: number): string => String(n).padStart(2, '0');

/** Local HH:MM of an instant; null for an invalid one, so it never matches. */
function localClock(d: Date): string | null {
  if (Number.isNaN(d.getTime())) return null;
  return `${pad2(d.getHours())}:${pad2(d.getMinutes())}`;
}

/** Shows one alert: the toast, then the chime, then a system notification if allowed. */
export function fireReminder(text: string, withChime: boolean, showToast: ShowToast): void {
  showToast(text);
  if (withChime) playTone(CHIME_HZ);
  const N = (globalThis as { Notification?: typeof Notification }).Notification;
  if (typeof N === 'function' && N.permission === 'granted') {
    try {
      new N(NOTIFICATION_TITLE, { body: text });
    } catch {
      // Some engines only allow notifications from a service worker; the toast already showed.
    }
  }
}

export type CheckReminders = (
  reminders: readonly ReminderRecord[] | undefined,
  prayerConfig: PrayerConfig | undefined,
  uiLanguage: string,
  showToast: ShowToast,
) => void;

/** A checker with its own set of fired keys; `fire` is the alert to raise. */
export function createReminderChecker(fire: typeof fireReminder = fireReminder): CheckReminders {
  const fired = new Set<string>();
  const once = (key: string, text: string, withChime: boolean, showToast: ShowToast) => {
    if (fired.has(key)) return;
    fired.add(key);
    fire(text, withChime, showToast);
  };

  return (reminders, prayerConfig, uiLanguage, showToast) => {
    const now = new Date();
    const date = now.toISOString().slice(0, 10);
    const clock = localClock(now) as string;
    const isArabic = uiLanguage === 'ar';
    const list = completeReminders(reminders);
    let schedule: ReturnType<typeof computePrayerSchedule> | undefined;

    for (const r of list) {
      if (!r.enabled) continue;
      if (r.kind === 'azan') {
        schedule ??= computePrayerSchedule(completePrayerConfig(prayerConfig), now);
        const lead = typeof r.minutesBefore === 'number' && Number.isFinite(r.minutesBefore) ? r.minutesBefore : 0;
        for (const prayer of azanPrayers) {
          const alertAt = new Date(+schedule[prayer.key] - lead * MINUTE_MS);
          if (localClock(alertAt) !== clock) continue;
          const text = isArabic ? `موعد أذان ${prayer.ar}` : `Prayer time: ${prayer.en}`;
          once(`${date}:azan:${prayer.key}:${clock}`, text, r.soundChime, showToast);
        }
        continue;
      }
      if (r.kind === 'kahf_friday' && now.getDay() !== 5) continue;
      if (typeof r.timeHHMM === 'string' && r.timeHHMM !== '' && r.timeHHMM === clock) {
        once(`${date}:${r.id}:${clock}`, isArabic ? r.labelAr : r.labelEn, r.soundChime, showToast);
      }
    }
  };
}

/** The page-wide check the shell runs every 30 s while an account is active. */
export const checkReminders: CheckReminders = createReminderChecker();
