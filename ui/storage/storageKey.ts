/** Key of a saved surah, the same text the host uses as its folder name (7_1). */
export function storageKeyFor(reciterId: number, chapterId: number): string {
  return `${reciterId}_${chapterId}`;
}
