import type { ChapterAudio, ChapterRecord, VerseRecord } from '../content/types';
import type { DownloadRequest, OfflineSurahMeta } from '../storage/types';

export const downloadFailed = 'Download failed; verify internet connection';

export interface SaveCurrentSurahInput {
  surah: ChapterRecord | null;
  reciterId: number;
  reciterName: string | undefined;
  verses: VerseRecord[];
  chapterAudio: ChapterAudio | null;
  savedOfflineText: string;
  loadChapterAudio: (reciterId: number, chapterId: number) => Promise<{ audio: ChapterAudio }>;
  /** The chapter's verses as the reader would load them, for when `verses` are still another chapter's. */
  loadChapterVerses: (chapterId: number) => Promise<{ verses: VerseRecord[] }>;
  downloadSurahOffline: (request: DownloadRequest) => Promise<OfflineSurahMeta>;
  onSaved: (meta: OfflineSurahMeta) => void;
  setDownloading: (downloading: boolean) => void;
  showToast: (text: string) => void;
}

/** Saves the current chapter for the selected reciter with the verses the reader shows. */
export async function saveCurrentSurahOffline(input: SaveCurrentSurahInput): Promise<void> {
  const { surah } = input;
  if (!surah) return;
  input.setDownloading(true);
  try {
    const held = input.chapterAudio;
    const [audio, verses] = await Promise.all([
      held && isOfChapter(held, surah.id) ? held : input.loadChapterAudio(input.reciterId, surah.id).then((answer) => answer.audio),
      versesOfChapter(input.verses, surah.id) ? input.verses : input.loadChapterVerses(surah.id).then((answer) => answer.verses),
    ]);
    const meta = await input.downloadSurahOffline({
      reciterId: input.reciterId,
      reciterName: input.reciterName || `Reciter ${input.reciterId}`,
      chapterId: surah.id,
      surahName: surah.name_simple,
      surahArabic: surah.name_arabic,
      versesCount: surah.verses_count,
      verses,
      audioData: audio,
    });
    input.onSaved(meta);
    input.showToast(`${input.savedOfflineText}: ${surah.name_simple}`);
  } catch {
    input.showToast(downloadFailed);
  } finally {
    input.setDownloading(false);
  }
}

// Right after the chapter changes the shell still holds the previous chapter's verses and audio
// record for a moment; saving those under the new chapter would store the wrong recitation.
function isOfChapter(audio: ChapterAudio, chapterId: number): boolean {
  return audio.chapter_id === undefined || audio.chapter_id === chapterId;
}

function versesOfChapter(verses: readonly VerseRecord[], chapterId: number): boolean {
  return verses.length > 0 && verses.every((verse) => verse.verse_key.startsWith(`${chapterId}:`));
}
