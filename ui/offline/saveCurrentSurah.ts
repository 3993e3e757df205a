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
    const audio =
      input.chapterAudio ?? (await input.loadChapterAudio(input.reciterId, surah.id)).audio;
    const meta = await input.downloadSurahOffline({
      reciterId: input.reciterId,
      reciterName: input.reciterName || `Reciter ${input.reciterId}`,
      chapterId: surah.id,
      surahName: surah.name_simple,
      surahArabic: surah.name_arabic,
      versesCount: surah.verses_count,
      verses: input.verses,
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
