// What the home dashboard derives from the account, the chapter list and the
// saved items; no DOM, no clock of its own.

export type UiLanguage = 'en' | 'ar';

/** The chapter fields the dashboard reads. */
export interface HomeChapter {
  id: number;
  name_simple: string;
  name_arabic: string;
  verses_count: number;
  translated_name?: { name: string };
}

/** The saved-recitation fields the dashboard reads. */
export interface HomeOfflineItem {
  chapterId: number;
  surahName: string;
  surahArabic: string;
  reciterName: string;
}

/** Chapters offered for one tap, in this order. */
export const quickAccessChapters = [1, 18, 36, 55, 67, 112] as const;
/** Saved recitations and saved chapters shown in each offline panel. */
export const OFFLINE_PANEL_LIMIT = 12;
/** Bookmarks listed on the dashboard (the newest ones). */
export const HOME_BOOKMARK_LIMIT = 4;

/** Chapter title in the interface language. */
export function chapterName(chapter: HomeChapter, language: UiLanguage): string {
  return language === 'ar' ? (chapter.translated_name?.name ?? chapter.name_simple) : chapter.name_simple;
}

/** Today's goal as a whole percentage, capped at 100; a goal below 1 counts as 1. */
export function goalPercent(ayahsRead: number, dailyGoalAyahs: number): number {
  return Math.min(100, Math.round((100 * ayahsRead) / Math.max(1, dailyGoalAyahs)));
}

/** "As-salamu alaykum, Name!" with the Arabic comma in the Arabic interface. */
export function greetingText(prefix: string, name: string, language: UiLanguage): string {
  return `${prefix}${language === 'ar' ? '، ' : ', '}${name}!`;
}

/** The resume chapter: the last-read one, else the first of the list, else none. */
export function resumeChapter<C extends HomeChapter>(chapters: readonly C[], lastReadChapterId: number): C | undefined {
  return chapters.find((c) => c.id === lastReadChapterId) ?? chapters[0];
}

/** The quick-access chapters that the list holds. */
export function quickAccessList<C extends HomeChapter>(chapters: readonly C[]): C[] {
  return quickAccessChapters.flatMap((id) => chapters.filter((c) => c.id === id).slice(0, 1));
}

export interface OfflineGroup<C, I> {
  chapterId: number;
  chapter: C | undefined;
  items: I[];
}

/** Saved recitations grouped by chapter, in ascending chapter order. */
export function groupOfflineItems<C extends HomeChapter, I extends HomeOfflineItem>(
  items: readonly I[],
  chapters: readonly C[],
): OfflineGroup<C, I>[] {
  const byChapter = new Map<number, I[]>();
  for (const item of items) {
    const group = byChapter.get(item.chapterId);
    if (group) group.push(item);
    else byChapter.set(item.chapterId, [item]);
  }
  return [...byChapter.entries()]
    .sort(([a], [b]) => a - b)
    .map(([chapterId, group]) => ({ chapterId, chapter: chapters.find((c) => c.id === chapterId), items: group }));
}

/** Saved text chapters in ascending order with their records when known. */
export function savedTextChapters<C extends HomeChapter>(
  ids: readonly number[],
  chapters: readonly C[],
): { chapterId: number; chapter: C | undefined }[] {
  return [...ids].sort((a, b) => a - b).map((chapterId) => ({ chapterId, chapter: chapters.find((c) => c.id === chapterId) }));
}

/** Hijri date of an instant, or the empty text when the platform cannot format it. */
export function hijriDateText(now: Date, language: UiLanguage): string {
  try {
    const locale = language === 'ar' ? 'ar-SA-u-ca-islamic' : 'en-u-ca-islamic';
    return new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long', year: 'numeric' }).format(now);
  } catch {
    return '';
  }
}

/** Weekday, short month and day of an instant in the interface locale. */
export function weekdayText(now: Date, language: UiLanguage): string {
  // "ar-SA" alone takes the Hijri calendar in some engines (WebKitGTK's ICU), which would show
  // the Hijri date twice; the weekday line is the Gregorian date in both.
  const locale = language === 'ar' ? 'ar-SA-u-ca-gregory' : 'en-US';
  return new Intl.DateTimeFormat(locale, { weekday: 'long', month: 'short', day: 'numeric' }).format(now);
}

/** The line under the greeting: the weekday, then " · " and the Hijri date when there is one. */
export function dateLine(weekday: string, hijri: string): string {
  return hijri === '' ? weekday : `${weekday} · ${hijri}`;
}

/** Labels of the next-prayer tile, by schedule key. */
export const prayerLabels: Readonly<Record<string, { en: string; ar: string }>> = {
  fajr: { en: 'Fajr', ar: 'الفجر' },
  sunrise: { en: 'Sunrise', ar: 'الشروق' },
  dhuhr: { en: 'Dhuhr', ar: 'الظهر' },
  asr: { en: 'Asr', ar: 'العصر' },
  maghrib: { en: 'Maghrib', ar: 'المغرب' },
  isha: { en: 'Isha', ar: 'العشاء' },
};

/** Label of a prayer key in the interface language; unknown keys read as Fajr. */
export function prayerLabel(key: string, language: UiLanguage): string {
  const label = prayerLabels[key] ?? prayerLabels.fajr;
  return language === 'ar' ? label.ar : label.en;
}

/** Local calendar date of an instant as YYYY-MM-DD. */
export function localDateKey(now: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}
