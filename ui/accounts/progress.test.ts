// Streaks and day logs follow local calendar dates. Each case runs in zones on both sides of UTC;
// Node picks up a changed TZ for every Date made afterwards.
import { afterAll, describe, expect, it } from 'vitest';
import { activityCells, activityLevel } from './activityGrid';
import { dateKeyOf, shiftDateKey, todayKey } from './dateKey';
import { createProfile } from './profile';
import { applyProgress, chapterLoadEvent, todayGoalPercent } from './progress';
import type { DateKey, Profile } from './types';

const zones = ['Asia/Tokyo', 'America/Los_Angeles', 'Pacific/Kiritimati', 'UTC'];
const originalTz = process.env.TZ;
afterAll(() => {
  process.env.TZ = originalTz;
});

/** A local wall-clock time in the current zone. */
const local = (y: number, m: number, d: number, h = 12, min = 0) => new Date(y, m - 1, d, h, min);

function profileAt(now: Date, fields: Partial<Profile> = {}): Profile {
  return { ...createProfile('Test', 0, now), ...fields };
}

describe.each(zones)('in %s', (zone) => {
  process.env.TZ = zone;

  it('writes local dates as YYYY-MM-DD and steps over month, year and DST edges', () => {
    process.env.TZ = zone;
    expect(todayKey(local(2026, 3, 5, 0, 5))).toBe('2026-03-05');
    expect(dateKeyOf(local(2026, 3, 5, 23, 59))).toBe('2026-03-05');
    expect(shiftDateKey('2026-03-01' as DateKey, -1)).toBe('2026-02-28');
    expect(shiftDateKey('2024-03-01' as DateKey, -1)).toBe('2024-02-29');
    expect(shiftDateKey('2027-01-01' as DateKey, -1)).toBe('2026-12-31');
    expect(shiftDateKey('2026-03-09' as DateKey, -1)).toBe('2026-03-08');
    expect(shiftDateKey('2026-11-02' as DateKey, -1)).toBe('2026-11-01');
  });

  it('continues the streak just after local midnight when the last activity was the local day before', () => {
    process.env.TZ = zone;
    const lateYesterday = local(2026, 12, 19, 23, 50);
    let profile = applyProgress(profileAt(lateYesterday, { streakDays: 4 }), { ayahs: 1 }, lateYesterday);
    expect(profile.lastActiveDate).toBe('2026-12-19');
    const justAfterMidnight = local(2026, 12, 20, 0, 10);
    profile = applyProgress(profile, { ayahs: 2 }, justAfterMidnight);
    expect([profile.streakDays, profile.lastActiveDate]).toEqual([5, '2026-12-20']);
    profile = applyProgress(profile, { minutes: 1 }, local(2026, 12, 20, 22));
    expect(profile.streakDays).toBe(5);
    expect(profile.activityLog['2026-12-20']).toEqual({ date: '2026-12-20', ayahsRead: 2, minutesListened: 1, adhkarCompleted: 0 });
    expect(profile.activityLog['2026-12-19'].ayahsRead).toBe(1);
    // The grid's last cell is today, right after midnight.
    const cells = activityCells(profile, todayKey(justAfterMidnight));
    expect(cells[13]).toEqual({ date: '2026-12-20', ayahsRead: 2, level: 1 });
    expect(cells[0].date).toBe('2026-12-07');
  });

  it('restarts the streak at 1 after a gap', () => {
    process.env.TZ = zone;
    const now = local(2026, 12, 20, 9);
    const profile = profileAt(now, { streakDays: 9, lastActiveDate: '2026-12-17' as DateKey });
    expect(applyProgress(profile, { ayahs: 1 }, now).streakDays).toBe(1);
  });
});

describe('progress events', () => {
  const now = local(2026, 12, 20, 10);
  const yesterday = '2026-12-19' as DateKey;

  it('puts tasbih into the total only and still counts as activity', () => {
    const before = profileAt(local(2026, 12, 19), { streakDays: 2 });
    const after = applyProgress(before, { tasbih: 33 }, now);
    expect(after.totalTasbihCount).toBe(33);
    expect(after.streakDays).toBe(3);
    expect(after.activityLog['2026-12-20']).toEqual({ date: '2026-12-20', ayahsRead: 0, minutesListened: 0, adhkarCompleted: 0 });
    expect(after.activityLog[yesterday]).toEqual(before.activityLog[yesterday]);
  });

  it('puts adhkar into the day log only', () => {
    const after = applyProgress(profileAt(now), { adhkar: 1 }, now);
    expect(after.activityLog['2026-12-20'].adhkarCompleted).toBe(1);
    expect([after.totalAyahsRead, after.totalMinutesListened, after.totalTasbihCount]).toEqual([0, 0, 0]);
  });

  it.each([
    [3, 3],
    [286, 5],
  ])('credits a chapter of %i verses with %i', (versesCount, credited) => {
    expect(applyProgress(profileAt(now), chapterLoadEvent(versesCount), now).totalAyahsRead).toBe(credited);
  });

  it("caps today's goal at 100 % and never divides by zero", () => {
    const read = applyProgress(profileAt(now), { ayahs: 30 }, now);
    expect(todayGoalPercent({ ...read, dailyGoalAyahs: 20 }, now)).toBe(100);
    expect(todayGoalPercent({ ...read, dailyGoalAyahs: 0 }, now)).toBe(100);
    expect(todayGoalPercent({ ...read, dailyGoalAyahs: 90 }, now)).toBe(33);
  });

  it.each([
    [0, 0],
    [1, 1],
    [9, 1],
    [10, 2],
    [29, 2],
    [30, 3],
    [300, 3],
  ])('score %i is grid level %i', (score, level) => expect(activityLevel(score)).toBe(level));

  it('scores a day as verses plus three per listened minute', () => {
    const profile = applyProgress(profileAt(now), { ayahs: 1, minutes: 3 }, now);
    expect(activityCells(profile, todayKey(now))[13].level).toBe(2);
  });
});
