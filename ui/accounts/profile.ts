import { defaultSettings } from '../appearance/settings';
import { makeDefaultPrayerConfig, makeDefaultReminders } from '../prayer/types';
import { todayKey } from './dateKey';
import type { DayActivity, Profile } from './types';
import { wellFormedText } from './wellFormed';

/** Profile colours, picked by how many profiles existed before the new one. */
export const profileColors: readonly string[] = [
  'oklch(0.46 0.125 168)',
  'oklch(0.47 0.13 252)',
  'oklch(0.52 0.125 78)',
  'oklch(0.48 0.12 320)',
];

const base36 = '0123456789abcdefghijklmnopqrstuvwxyz';

function randomBase36(length: number): string {
  const bytes = new Uint8Array(length);
  globalThis.crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => base36[b % 36]).join('');
}

export function newProfileId(now: Date = new Date()): string {
  return `prof-${now.getTime()}-${randomBase36(5)}`;
}

export function emptyDay(date: DayActivity['date']): DayActivity {
  return { date, ayahsRead: 0, minutesListened: 0, adhkarCompleted: 0 };
}

/** A new profile with every field at its initial value. */
export function createProfile(name: string, colorIndex: number, now: Date = new Date()): Profile {
  const today = todayKey(now);
  const count = profileColors.length;
  return {
    id: newProfileId(now),
    name: wellFormedText(name.trim()) || 'Reader',
    avatarColor: profileColors[((Math.trunc(colorIndex) % count) + count) % count],
    createdAt: now.toISOString(),
    lastRead: { chapterId: 1, verseNumber: 1, pageNumber: 1 },
    dailyGoalAyahs: 20,
    dailyGoalMinutes: 15,
    streakDays: 1,
    lastActiveDate: today,
    totalAyahsRead: 0,
    totalMinutesListened: 0,
    totalTasbihCount: 0,
    memorizedSurahs: [],
    memorizedAyahs: [],
    bookmarks: [],
    notes: {},
    activityLog: { [today]: emptyDay(today) },
    settings: defaultSettings(),
    prayerConfig: makeDefaultPrayerConfig(),
    reminders: makeDefaultReminders(),
  };
}
