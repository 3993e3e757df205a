// Pure parsing of the search dialog's one field: a direct jump target, the
// chapter matches and whether a verse search should run.

/** The few chapter fields the dialog reads. */
export interface SearchChapter {
  id: number;
  name_simple: string;
  name_arabic: string;
  verses_count: number;
  translated_name?: { name: string };
}

export interface JumpTarget {
  chapterId: number;
  /** Absent when the target is the chapter's start. */
  verseNumber?: number;
  label: string;
}

/** Typing pause before a verse search starts. */
export const VERSE_SEARCH_DELAY_MS = 220;
/** Shortest query that is sent to the verse search. */
export const MIN_VERSE_QUERY_LENGTH = 3;
/** Chapters shown for an empty query. */
export const EMPTY_QUERY_CHAPTERS = 8;
/** Chapter matches shown for a typed query. */
export const MAX_CHAPTER_MATCHES = 6;

const VERSE_KEY_FORM = /^(\d{1,3})\s*[:-]\s*(\d{1,3})$/;
const CHAPTER_FORM = /^(\d{1,3})$/;
// A plain key (no spaces) is a jump only; with spaces it is also searched.
const PLAIN_KEY_FORM = /^\d+(?:[:-]\d+)?$/;

/** The chapter or verse the query names, or null. */
export function directJumpTarget(query: string, chapters: readonly SearchChapter[]): JumpTarget | null {
  const q = query.trim();
  const verseMatch = VERSE_KEY_FORM.exec(q);
  if (verseMatch) {
    const chapterId = Number(verseMatch[1]);
    const verseNumber = Number(verseMatch[2]);
    const chapter = chapterId >= 1 && chapterId <= 114 ? chapters.find((c) => c.id === chapterId) : undefined;
    // A well-formed key that does not exist is not softened into a chapter jump.
    if (!chapter || verseNumber < 1 || verseNumber > chapter.verses_count) return null;
    return { chapterId, verseNumber, label: `${chapter.name_simple} ${chapterId}:${verseNumber}` };
  }
  const chapterMatch = CHAPTER_FORM.exec(q);
  if (chapterMatch) {
    const chapterId = Number(chapterMatch[1]);
    const chapter = chapterId >= 1 && chapterId <= 114 ? chapters.find((c) => c.id === chapterId) : undefined;
    if (!chapter) return null;
    return { chapterId, label: `${chapterId}. ${chapter.name_simple}` };
  }
  return null;
}

/** Chapters whose names contain the query, in list order. */
export function matchChapters<C extends SearchChapter>(query: string, chapters: readonly C[]): C[] {
  const q = query.trim().toLowerCase();
  if (q === '') return chapters.slice(0, EMPTY_QUERY_CHAPTERS);
  return chapters
    .filter(
      (c) =>
        c.name_simple.toLowerCase().includes(q) || c.name_arabic.includes(q) || (c.translated_name?.name ?? '').toLowerCase().includes(q),
    )
    .slice(0, MAX_CHAPTER_MATCHES);
}

/** Whether the query goes to the verse search after the typing pause. */
export function isVerseSearchQuery(query: string): boolean {
  const q = query.trim();
  return q.length >= MIN_VERSE_QUERY_LENGTH && !PLAIN_KEY_FORM.test(q);
}

/** Chapter and verse numbers of a result's verse key ("2:255"), or null. */
export function parseVerseKey(verseKey: string): { chapterId: number; verseNumber: number } | null {
  const m = /^(\d+):(\d+)$/.exec(verseKey.trim());
  return m ? { chapterId: Number(m[1]), verseNumber: Number(m[2]) } : null;
}
