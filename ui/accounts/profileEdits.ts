import type { Bookmark, Profile } from './types';
import { wellFormedText } from './wellFormed';

/** Removes every bookmark of the verse if there is one, else puts the new one first. */
export function toggleBookmark(profile: Profile, bookmark: Bookmark): Profile {
  const isBookmarked = profile.bookmarks.some((b) => b.verseKey === bookmark.verseKey);
  return {
    ...profile,
    bookmarks: isBookmarked ? profile.bookmarks.filter((b) => b.verseKey !== bookmark.verseKey) : [bookmark, ...profile.bookmarks],
  };
}

export interface BookmarkSource {
  verse: { verse_key: string; verse_number: number; text_uthmani: string };
  chapter?: { id: number; name_simple: string } | null;
}

/** A bookmark of a verse as shown in the reader. */
export function makeBookmark({ verse, chapter }: BookmarkSource, now: Date = new Date()): Bookmark {
  const chapterId = Number(verse.verse_key.split(':')[0]);
  return {
    verseKey: verse.verse_key,
    chapterId,
    verseNumber: verse.verse_number,
    surahName: chapter?.name_simple || `Surah ${chapterId}`,
    arabicSnippet: Array.from(verse.text_uthmani ?? '')
      .slice(0, 64)
      .join(''),
    createdAt: now.toISOString(),
  };
}

/** Sets or, for a text that is empty once trimmed, deletes the note of a verse. */
export function updateNote(profile: Profile, verseKey: string, text: string, now: Date = new Date()): Profile {
  const notes = { ...profile.notes };
  const trimmed = wellFormedText(text.trim());
  if (trimmed) notes[verseKey] = { verseKey, text: trimmed, updatedAt: now.toISOString() };
  else delete notes[verseKey];
  return { ...profile, notes };
}

/** The daily verse goal from an entered number; empty or below 1 gives 1. */
export function withDailyGoal(profile: Profile, entered: number | string): Profile {
  const n = Math.trunc(Number(entered));
  return { ...profile, dailyGoalAyahs: Math.max(1, Number.isFinite(n) ? n : 0) };
}

/** Marks a chapter as memorized, or unmarks it. */
export function toggleMemorizedSurah(profile: Profile, chapterId: number): Profile {
  const has = profile.memorizedSurahs.includes(chapterId);
  return {
    ...profile,
    memorizedSurahs: has ? profile.memorizedSurahs.filter((id) => id !== chapterId) : [...profile.memorizedSurahs, chapterId],
  };
}

/** Marks a verse as memorized, or unmarks it. */
export function toggleMemorizedAyah(profile: Profile, verseKey: string): Profile {
  const marked = profile.memorizedAyahs ?? [];
  return {
    ...profile,
    memorizedAyahs: marked.includes(verseKey) ? marked.filter((key) => key !== verseKey) : [...marked, verseKey],
  };
}
