import type { ChapterRecord } from './types';

/** First Mushaf page of juz 1..30, then 605, one past the last page. */
export const juzStartPages: readonly number[] = [
  1, 22, 42, 62, 82, 102, 121, 142, 162, 182, 201, 222, 242, 262, 282, 302, 322, 342, 362, 382, 402, 422, 442, 462,
  482, 502, 522, 542, 562, 582, 605,
];

/** One row of the juz list: the chapter in which the juz begins and its labels. */
export interface JuzEntry {
  juz: number;
  chapterId: number;
  labelEn: string;
  labelAr: string;
}

/** The thirty juz; each label names the juz's first verse. */
export const juzIndex: readonly JuzEntry[] = [
  { juz: 1, chapterId: 1, labelEn: 'Juz 1 · Al-Fatihah 1', labelAr: 'الجزء ١ · الفاتحة ١' },
  { juz: 2, chapterId: 2, labelEn: 'Juz 2 · Al-Baqarah 142', labelAr: 'الجزء ٢ · البقرة ١٤٢' },
  { juz: 3, chapterId: 2, labelEn: 'Juz 3 · Al-Baqarah 253', labelAr: 'الجزء ٣ · البقرة ٢٥٣' },
  { juz: 4, chapterId: 3, labelEn: 'Juz 4 · Ali Imran 93', labelAr: 'الجزء ٤ · آل عمران ٩٣' },
  { juz: 5, chapterId: 4, labelEn: 'Juz 5 · An-Nisa 24', labelAr: 'الجزء ٥ · النساء ٢٤' },
  { juz: 6, chapterId: 4, labelEn: 'Juz 6 · An-Nisa 148', labelAr: 'الجزء ٦ · النساء ١٤٨' },
  { juz: 7, chapterId: 5, labelEn: 'Juz 7 · Al-Maidah 82', labelAr: 'الجزء ٧ · المائدة ٨٢' },
  { juz: 8, chapterId: 6, labelEn: 'Juz 8 · Al-Anam 111', labelAr: 'الجزء ٨ · الأنعام ١١١' },
  { juz: 9, chapterId: 7, labelEn: 'Juz 9 · Al-Araf 88', labelAr: 'الجزء ٩ · الأعراف ٨٨' },
  { juz: 10, chapterId: 8, labelEn: 'Juz 10 · Al-Anfal 41', labelAr: 'الجزء ١٠ · الأنفال ٤١' },
  { juz: 11, chapterId: 9, labelEn: 'Juz 11 · At-Tawbah 93', labelAr: 'الجزء ١١ · التوبة ٩٣' },
  { juz: 12, chapterId: 11, labelEn: 'Juz 12 · Hud 6', labelAr: 'الجزء ١٢ · هود ٦' },
  { juz: 13, chapterId: 12, labelEn: 'Juz 13 · Yusuf 53', labelAr: 'الجزء ١٣ · يوسف ٥٣' },
  { juz: 14, chapterId: 15, labelEn: 'Juz 14 · Al-Hijr 1', labelAr: 'الجزء ١٤ · الحجر ١' },
  { juz: 15, chapterId: 17, labelEn: 'Juz 15 · Al-Isra 1', labelAr: 'الجزء ١٥ · الإسراء ١' },
  { juz: 16, chapterId: 18, labelEn: 'Juz 16 · Al-Kahf 75', labelAr: 'الجزء ١٦ · الكهف ٧٥' },
  { juz: 17, chapterId: 21, labelEn: 'Juz 17 · Al-Anbya 1', labelAr: 'الجزء ١٧ · الأنبياء ١' },
  { juz: 18, chapterId: 23, labelEn: 'Juz 18 · Al-Muminun 1', labelAr: 'الجزء ١٨ · المؤمنون ١' },
  { juz: 19, chapterId: 25, labelEn: 'Juz 19 · Al-Furqan 21', labelAr: 'الجزء ١٩ · الفرقان ٢١' },
  { juz: 20, chapterId: 27, labelEn: 'Juz 20 · An-Naml 56', labelAr: 'الجزء ٢٠ · النمل ٥٦' },
  { juz: 21, chapterId: 29, labelEn: 'Juz 21 · Al-Ankabut 46', labelAr: 'الجزء ٢١ · العنكبوت ٤٦' },
  { juz: 22, chapterId: 33, labelEn: 'Juz 22 · Al-Ahzab 31', labelAr: 'الجزء ٢٢ · الأحزاب ٣١' },
  { juz: 23, chapterId: 36, labelEn: 'Juz 23 · Ya-Sin 28', labelAr: 'الجزء ٢٣ · يس ٢٨' },
  { juz: 24, chapterId: 39, labelEn: 'Juz 24 · Az-Zumar 32', labelAr: 'الجزء ٢٤ · الزمر ٣٢' },
  { juz: 25, chapterId: 41, labelEn: 'Juz 25 · Fussilat 47', labelAr: 'الجزء ٢٥ · فصلت ٤٧' },
  { juz: 26, chapterId: 46, labelEn: 'Juz 26 · Al-Ahqaf 1', labelAr: 'الجزء ٢٦ · الأحقاف ١' },
  { juz: 27, chapterId: 51, labelEn: 'Juz 27 · Adh-Dhariyat 31', labelAr: 'الجزء ٢٧ · الذاريات ٣١' },
  { juz: 28, chapterId: 58, labelEn: 'Juz 28 · Al-Mujadila 1', labelAr: 'الجزء ٢٨ · المجادلة ١' },
  { juz: 29, chapterId: 67, labelEn: 'Juz 29 · Al-Mulk 1', labelAr: 'الجزء ٢٩ · الملك ١' },
  { juz: 30, chapterId: 78, labelEn: 'Juz 30 · An-Naba 1', labelAr: 'الجزء ٣٠ · النبأ ١' },
];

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
