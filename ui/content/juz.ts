import { chapterNamesArabic } from '../data/quotedText';
import type { ChapterRecord } from './types';

/** First Mushaf page of juz 1..30, then 605, one past the last page. */
export const juzStartPages: readonly number[] = [
  1, 22, 42, 62, 82, 102, 121, 142, 162, 182, 201, 222, 242, 262, 282, 302, 322, 342, 362, 382, 402, 422, 442, 462, 482, 502, 522, 542, 562,
  582, 605,
];

/** One row of the juz list: the chapter in which the juz begins and its labels. */
export interface JuzEntry {
  juz: number;
  chapterId: number;
  labelEn: string;
  labelAr: string;
}

const arabicDigits = (n: number) => String(n).replace(/[0-9]/g, (d) => String.fromCharCode(0x0660 + Number(d)));

/** Juz, chapter and verse where each juz begins, with the chapter's English name. */
const juzStarts: readonly (readonly [number, number, number, string])[] = [
  [1, 1, 1, 'Al-Fatihah'],
  [2, 2, 142, 'Al-Baqarah'],
  [3, 2, 253, 'Al-Baqarah'],
  [4, 3, 93, 'Ali Imran'],
  [5, 4, 24, 'An-Nisa'],
  [6, 4, 148, 'An-Nisa'],
  [7, 5, 82, 'Al-Maidah'],
  [8, 6, 111, 'Al-Anam'],
  [9, 7, 88, 'Al-Araf'],
  [10, 8, 41, 'Al-Anfal'],
  [11, 9, 93, 'At-Tawbah'],
  [12, 11, 6, 'Hud'],
  [13, 12, 53, 'Yusuf'],
  [14, 15, 1, 'Al-Hijr'],
  [15, 17, 1, 'Al-Isra'],
  [16, 18, 75, 'Al-Kahf'],
  [17, 21, 1, 'Al-Anbya'],
  [18, 23, 1, 'Al-Muminun'],
  [19, 25, 21, 'Al-Furqan'],
  [20, 27, 56, 'An-Naml'],
  [21, 29, 46, 'Al-Ankabut'],
  [22, 33, 31, 'Al-Ahzab'],
  [23, 36, 28, 'Ya-Sin'],
  [24, 39, 32, 'Az-Zumar'],
  [25, 41, 47, 'Fussilat'],
  [26, 46, 1, 'Al-Ahqaf'],
  [27, 51, 31, 'Adh-Dhariyat'],
  [28, 58, 1, 'Al-Mujadila'],
  [29, 67, 1, 'Al-Mulk'],
  [30, 78, 1, 'An-Naba'],
];

/** The thirty juz; each label names the juz's first verse, the Arabic one by the text's chapter name. */
export const juzIndex: readonly JuzEntry[] = juzStarts.map(([juz, chapterId, verse, nameEn]) => ({
  juz,
  chapterId,
  labelEn: `Juz ${juz} · ${nameEn} ${verse}`,
  labelAr: `الجزء ${arabicDigits(juz)} · ${chapterNamesArabic[chapterId - 1]} ${arabicDigits(verse)}`,
}));

/**
 * Ids of the chapters whose page range meets the juz's pages, in the order of `chapters`.
 * A page on which one juz ends and the next begins counts for the later juz only.
 */
export function chaptersInJuz(juz: number, chapters: readonly ChapterRecord[]): number[] {
  const index = Math.min(30, Math.max(1, Math.trunc(juz) || 1)) - 1;
  const firstPage = juzStartPages[index];
  const lastPage = juzStartPages[index + 1] - 1;
  return chapters.filter((c) => c.pages[1] >= firstPage && c.pages[0] <= lastPage).map((c) => c.id);
}
