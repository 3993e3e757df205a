import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  dateLine,
  goalPercent,
  greetingText,
  groupOfflineItems,
  hijriDateText,
  quickAccessList,
  resumeChapter,
  savedTextChapters,
  weekdayText,
} from './homeModel';
import { fixtureChapter, fixtureChapters } from '../search/chapterFixture.testutil';

const item = (chapterId: number, reciterName: string) => ({
  chapterId,
  surahName: `Stored ${chapterId}`,
  surahArabic: '',
  reciterName,
});

afterEach(() => vi.restoreAllMocks());

describe('goal percentage', () => {
  it.each([
    { read: 25, goal: 20, percent: 100 },
    { read: 10, goal: 20, percent: 50 },
    { read: 1, goal: 8, percent: 13 },
    { read: 3, goal: 0, percent: 100 },
    { read: 0, goal: 0, percent: 0 },
  ])('$read of $goal is $percent%', ({ read, goal, percent }) => expect(goalPercent(read, goal)).toBe(percent));
});

describe('greeting', () => {
  it('uses the Arabic comma in the Arabic interface', () => {
    expect(greetingText('As-salamu alaykum', 'Amina', 'en')).toBe('As-salamu alaykum, Amina!');
    expect(greetingText('السلام عليكم', 'Amina', 'ar')).toBe('السلام عليكم، Amina!');
  });
});

describe('chapter lookups', () => {
  it('resumes the last-read chapter, else the first, else none', () => {
    expect(resumeChapter(fixtureChapters, 18)?.id).toBe(18);
    expect(resumeChapter(fixtureChapters, 999)?.id).toBe(1);
    expect(resumeChapter([], 18)).toBeUndefined();
  });

  it('lists the quick-access chapters that the list holds, in their order', () => {
    expect(quickAccessList(fixtureChapters).map((c) => c.id)).toEqual([1, 18, 36, 55, 67, 112]);
    expect(quickAccessList([fixtureChapter(112), fixtureChapter(18)]).map((c) => c.id)).toEqual([18, 112]);
  });
});

describe('offline lists', () => {
  it('groups saved recitations by chapter in ascending order, keeping item order', () => {
    const groups = groupOfflineItems([item(36, 'A'), item(2, 'B'), item(2, 'C')], fixtureChapters);
    expect(groups.map((g) => [g.chapterId, g.chapter?.id, g.items.map((i) => i.reciterName)])).toEqual([
      [2, 2, ['B', 'C']],
      [36, 36, ['A']],
    ]);
    expect(groupOfflineItems([item(2, 'B')], [])[0].chapter).toBeUndefined();
  });

  it('sorts saved text chapters numerically', () => {
    expect(savedTextChapters([10, 2, 114, 1], fixtureChapters).map((c) => c.chapterId)).toEqual([1, 2, 10, 114]);
  });
});

describe('dates', () => {
  const now = new Date(2026, 2, 20, 12, 0, 0);

  it('formats the weekday line in the interface locale', () => {
    expect(weekdayText(now, 'en')).toBe(new Intl.DateTimeFormat('en-US', { weekday: 'long', month: 'short', day: 'numeric' }).format(now));
    expect(weekdayText(now, 'ar')).toMatch(/[\u0600-\u06ff]/);
    // The weekday line is Gregorian in every engine: it never names the Hijri month.
    const hijriMonth = new Intl.DateTimeFormat('ar-SA-u-ca-islamic', { month: 'long' }).format(now);
    expect(weekdayText(now, 'ar')).not.toContain(hijriMonth);
  });

  it('leaves the Hijri date out when the formatter fails', () => {
    expect(hijriDateText(now, 'en')).not.toBe('');
    const Real = Intl.DateTimeFormat;
    vi.spyOn(Intl, 'DateTimeFormat').mockImplementation(function (locale?: string | string[], options?: Intl.DateTimeFormatOptions) {
      if (String(locale).includes('islamic')) throw new RangeError('no calendar');
      return new Real(locale, options);
    } as unknown as typeof Intl.DateTimeFormat);
    expect(hijriDateText(now, 'en')).toBe('');
    expect(dateLine(weekdayText(now, 'en'), hijriDateText(now, 'en'))).toBe(weekdayText(now, 'en'));
    expect(dateLine('Friday, Mar 20', '1 Shawwal 1447 AH')).toBe('Friday, Mar 20 · 1 Shawwal 1447 AH');
  });
});
