import type { SettingsRecord } from '../appearance/settings';
import type { PrayerConfig, ReminderRecord } from '../prayer/types';

/** Local calendar date, YYYY-MM-DD. */
export type DateKey = string & { readonly __brand: 'DateKey' };

/** App JSON key under which the accounts document is stored. */
export const ACCOUNTS_KEY = 'accounts_v1';

export interface LastRead {
  chapterId: number;
  verseNumber: number;
  pageNumber: number;
}

export interface DayActivity {
  date: DateKey;
  ayahsRead: number;
  minutesListened: number;
  adhkarCompleted: number;
}

export interface Bookmark {
  /** "{chapter}:{verse}" */
  verseKey: string;
  chapterId: number;
  verseNumber: number;
  /** The chapter's name_simple, else "Surah {n}". */
  surahName: string;
  /** First 64 characters of the verse's Uthmani text. */
  arabicSnippet: string;
  /** ISO 8601 UTC */
  createdAt: string;
}

export interface Note {
  verseKey: string;
  /** Trimmed, never empty. */
  text: string;
  /** ISO 8601 UTC */
  updatedAt: string;
}

export interface Profile {
  id: string;
  name: string;
  avatarColor: string;
  /** ISO 8601 UTC */
  createdAt: string;
  lastRead: LastRead;
  dailyGoalAyahs: number;
  /** Carried, never edited. */
  dailyGoalMinutes: number;
  streakDays: number;
  lastActiveDate: DateKey;
  totalAyahsRead: number;
  totalMinutesListened: number;
  totalTasbihCount: number;
  /** Chapter ids in the order they were marked. */
  memorizedSurahs: number[];
  /** Verse keys marked as memorized, in the order they were marked. */
  memorizedAyahs: string[];
  /** Newest first. */
  bookmarks: Bookmark[];
  /** By verse key, one note per verse. */
  notes: Record<string, Note>;
  /** By date key, one entry per day with activity; never pruned. */
  activityLog: Record<string, DayActivity>;
  settings: SettingsRecord;
  prayerConfig: PrayerConfig;
  reminders: ReminderRecord[];
}

/** The `accounts_v1` document: every profile, saved whole after each change. */
export interface AccountsDocument {
  /** When it matches no profile, the first profile is active. */
  activeProfileId: string;
  /** At least one, in creation order. */
  profiles: Profile[];
}

/** Activity reported by the views; a missing count is 0. */
export interface ProgressEvent {
  ayahs?: number;
  minutes?: number;
  adhkar?: number;
  tasbih?: number;
}
