import { shiftDateKey, todayKey } from './dateKey';
import { emptyDay } from './profile';
import type { Profile, ProgressEvent } from './types';

/** Verses credited for loading a chapter: its verse count, at most 5. */
export function chapterLoadEvent(versesCount: number): ProgressEvent {
  return { ayahs: Math.min(versesCount, 5) };
}

const count = (n: number | undefined) => (Number.isFinite(n) ? Math.trunc(n as number) : 0);

/**
 * Adds one progress event. Any event counts as activity for the streak, which grows only when the
 * last active day was the local calendar day before today and restarts at 1 after a gap.
 */
export function applyProgress(profile: Profile, event: ProgressEvent, now: Date = new Date()): Profile {
  const today = todayKey(now);
  const ayahs = count(event.ayahs);
  const minutes = count(event.minutes);
  const adhkar = count(event.adhkar);
  const tasbih = count(event.tasbih);

  let streakDays = profile.streakDays;
  if (profile.lastActiveDate !== today) {
    streakDays = profile.lastActiveDate === shiftDateKey(today, -1) ? profile.streakDays + 1 : 1;
  }
  const day = profile.activityLog[today] ?? emptyDay(today);
  return {
    ...profile,
    streakDays,
    lastActiveDate: today,
    totalAyahsRead: profile.totalAyahsRead + ayahs,
    totalMinutesListened: profile.totalMinutesListened + minutes,
    totalTasbihCount: profile.totalTasbihCount + tasbih,
    activityLog: {
      ...profile.activityLog,
      [today]: {
        date: today,
        ayahsRead: day.ayahsRead + ayahs,
        minutesListened: day.minutesListened + minutes,
        adhkarCompleted: day.adhkarCompleted + adhkar,
      },
    },
  };
}

/** Today's goal progress in percent, capped at 100. */
export function todayGoalPercent(profile: Profile, now: Date = new Date()): number {
  const read = profile.activityLog[todayKey(now)]?.ayahsRead ?? 0;
  return Math.min(100, Math.round((100 * read) / Math.max(1, profile.dailyGoalAyahs)));
}
