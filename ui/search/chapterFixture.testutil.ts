// Chapter records for component tests, built from the quran-json package so
// that no chapter name is typed by hand.
import chapterIndex from 'quran-json/dist/chapters/en/index.json';

interface IndexEntry {
  id: number;
  name: string;
  transliteration: string;
  translation: string;
  type: string;
  total_verses: number;
}

export interface FixtureChapter {
  id: number;
  revelation_place: string;
  revelation_order: number;
  bismillah_pre: boolean;
  name_simple: string;
  name_complex: string;
  name_arabic: string;
  verses_count: number;
  pages: [number, number];
  translated_name: { language_name: string; name: string };
}

/** All 114 chapters in the shape of the service's chapter list. */
export const fixtureChapters: FixtureChapter[] = (chapterIndex as IndexEntry[]).map((c) => ({
  id: c.id,
  revelation_place: c.type === 'meccan' ? 'makkah' : 'madinah',
  revelation_order: c.id,
  bismillah_pre: c.id !== 1 && c.id !== 9,
  name_simple: c.transliteration,
  name_complex: c.transliteration,
  name_arabic: c.name,
  verses_count: c.total_verses,
  pages: [1, 1],
  translated_name: { language_name: 'english', name: c.translation },
}));

export function fixtureChapter(id: number): FixtureChapter {
  const chapter = fixtureChapters.find((c) => c.id === id);
  if (!chapter) throw new Error(`no chapter ${id}`);
  return chapter;
}
