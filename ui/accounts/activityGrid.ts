import { lastDateKeys } from './dateKey';
import type { DateKey, Profile } from './types';

export interface ActivityCell {
  date: DateKey;
  ayahsRead: number;
  /** 0 to 3, from verses read plus three per listened minute. */
  level: 0 | 1 | 2 | 3;
}

export function activityLevel(score: number): ActivityCell['level'] {
  if (score >= 30) return 3;
  if (score >= 10) return 2;
  if (score >= 1) return 1;
  return 0;
}

/** The last 14 local days up to today, oldest first. */
export function activityCells(profile: Pick<Profile, 'activityLog'>, today: DateKey): ActivityCell[] {
  return lastDateKeys(today, 14).map((date) => {
    const day = profile.activityLog[date];
    const ayahsRead = day?.ayahsRead ?? 0;
    return { date, ayahsRead, level: activityLevel(ayahsRead + 3 * (day?.minutesListened ?? 0)) };
  });
}
