// What the surah drawer lists: the offline filter rule, the chapter filter and the juz rows.
import type { ChapterRecord } from '../content/types';
import { juzIndex, type JuzEntry } from '../content/juz';
import { juzOfflineStatus, type JuzOfflineStatus } from './juzOfflineStatus';

export type OfflineFilter = 'all' | 'audio' | 'text';

/** Offline, the drawer starts on what can be played, else on what can be read. */
export function automaticFilter(isOnline: boolean, audioCount: number, textCount: number): OfflineFilter {
  if (isOnline) return 'all';
  if (audioCount > 0) return 'audio';
  if (textCount > 0) return 'text';
  return 'all';
}

export interface OfflineSets {
  chapterIds: ReadonlySet<number>;
  textIds: ReadonlySet<number>;
  audioIds: ReadonlySet<number>;
}

export function chosenSet(filter: OfflineFilter, sets: OfflineSets): ReadonlySet<number> {
  if (filter === 'audio') return sets.audioIds;
  if (filter === 'text') return sets.textIds;
  return sets.chapterIds;
}

/** Whether a chapter matches the filter text (already trimmed and lower-cased). */
export function chapterMatches(chapter: ChapterRecord, needle: string): boolean {
  if (!needle) return true;
  return (
    String(chapter.id) === needle ||
    chapter.name_simple.toLowerCase().includes(needle) ||
    chapter.name_arabic.includes(needle) ||
    (chapter.translated_name?.name ?? '').toLowerCase().includes(needle)
  );
}

export function drawerChapters(surahs: readonly ChapterRecord[], filter: OfflineFilter, sets: OfflineSets, query: string): ChapterRecord[] {
  const needle = query.trim().toLowerCase();
  const chosen = chosenSet(filter, sets);
  return surahs.filter((s) => (filter === 'all' || chosen.has(s.id)) && chapterMatches(s, needle));
}

export interface JuzRow extends JuzEntry {
  status: JuzOfflineStatus;
}

export function drawerJuzRows(surahs: readonly ChapterRecord[], filter: OfflineFilter, sets: OfflineSets): JuzRow[] {
  const chosen = chosenSet(filter, sets);
  return juzIndex
    .map((entry) => ({ ...entry, status: juzOfflineStatus(entry.juz, surahs, chosen) }))
    .filter((row) => filter === 'all' || row.status !== 'none');
}
