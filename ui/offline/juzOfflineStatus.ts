import type { ChapterRecord } from '../content/types';
import { chaptersInJuz } from '../content/juz';

export type JuzOfflineStatus = 'none' | 'full' | 'partial';

/** How much of a juz the given chapter set holds. */
export function juzOfflineStatus(juz: number, chapters: readonly ChapterRecord[], saved: ReadonlySet<number>): JuzOfflineStatus {
  const ids = chaptersInJuz(juz, chapters);
  const held = ids.filter((id) => saved.has(id)).length;
  if (held === 0) return 'none';
  return held === ids.length ? 'full' : 'partial';
}
