// Saving many chapters of one reciter in turn: by chapter, by juz or the whole Quran.
import type { ChapterAudio, ChapterRecord, VerseRecord } from '../content/types';
import { chaptersInJuz } from '../content/juz';
import type { UiLanguage } from '../i18n/strings';
import type { DownloadRequest, OfflineSurahMeta } from '../storage/types';
import { downloadFailed } from './saveCurrentSurah';

export type DownloadScope = 'surah' | 'juz' | 'all';

/** What the Offline tab hands over. */
export interface DownloadSelection {
  kind: 'audio';
  scope: DownloadScope;
  chapterId: number;
  juzNumber: number;
  reciterId: number;
}

export interface OfflineProgress {
  current: number;
  total: number;
  label: string;
}

const allChapters = Array.from({ length: 114 }, (_, i) => i + 1);

/** Chapter ids a selection covers, in order. */
export function chaptersOfSelection(
  selection: Pick<DownloadSelection, 'scope' | 'chapterId' | 'juzNumber'>,
  surahs: readonly ChapterRecord[],
): number[] {
  switch (selection.scope) {
    case 'surah':
      return [selection.chapterId];
    case 'juz':
      return chaptersInJuz(selection.juzNumber, surahs);
    case 'all':
      return surahs.length > 0 ? surahs.map((s) => s.id) : [...allChapters];
  }
}

export interface BulkDownloadInput {
  selection: DownloadSelection;
  translationIds: number[];
  uiLanguage: UiLanguage;
  surahs: readonly ChapterRecord[];
  reciters: readonly { id: number; name: string }[];
  /** The saved list as it stands when the download begins. */
  offlineItems: readonly OfflineSurahMeta[];
  savedOfflineText: string;
  loadChapterVerses: (
    chapterId: number,
    translationIds: number[],
    language: UiLanguage,
    reciterId?: number,
  ) => Promise<{ verses: VerseRecord[] }>;
  loadChapterAudio: (reciterId: number, chapterId: number) => Promise<{ audio: ChapterAudio }>;
  downloadSurahOffline: (request: DownloadRequest) => Promise<OfflineSurahMeta>;
  listOfflineSurahs: () => Promise<OfflineSurahMeta[]>;
  /** The start-up rule for readable text chapters, run again after a failure. */
  refreshOfflineTextIds: () => Promise<void>;
  setDownloading: (downloading: boolean) => void;
  setProgress: (progress: OfflineProgress | null) => void;
  setOfflineItems: (items: OfflineSurahMeta[]) => void;
  showToast: (text: string) => void;
}

/**
 * Downloads the selection one chapter at a time; chapters already saved for the reciter are
 * counted without a request. Stops at the first failure, keeping what was saved. The caller
 * makes sure only one download runs.
 */
export async function downloadOfflineSelection(input: BulkDownloadInput): Promise<void> {
  const { selection, surahs } = input;
  const chapterIds = chaptersOfSelection(selection, surahs);
  if (chapterIds.length === 0) return;
  const { reciterId } = selection;
  const total = chapterIds.length;
  const reciterName = input.reciters.find((r) => r.id === reciterId)?.name || `Reciter ${reciterId}`;
  const alreadySaved = new Set(input.offlineItems.filter((item) => item.reciterId === reciterId).map((item) => item.chapterId));
  const saved: OfflineSurahMeta[] = [];

  input.setDownloading(true);
  input.setProgress({ current: 0, total, label: '' });
  try {
    for (const [index, chapterId] of chapterIds.entries()) {
      const surah = surahs.find((s) => s.id === chapterId);
      const name = surah?.name_simple || `Surah ${chapterId}`;
      if (!alreadySaved.has(chapterId)) {
        const [{ verses }, { audio }] = await Promise.all([
          input.loadChapterVerses(chapterId, input.translationIds, input.uiLanguage, reciterId),
          input.loadChapterAudio(reciterId, chapterId),
        ]);
        saved.push(
          await input.downloadSurahOffline({
            reciterId,
            reciterName,
            chapterId,
            surahName: name,
            surahArabic: surah?.name_arabic ?? '',
            versesCount: surah?.verses_count ?? verses.length,
            verses,
            audioData: audio,
          }),
        );
      }
      input.setProgress({ current: index + 1, total, label: name });
    }
    input.setOfflineItems(await listedOr(input, saved));
    input.showToast(`${input.savedOfflineText}: ${total} (${reciterName})`);
  } catch {
    await input.refreshOfflineTextIds().catch(() => undefined);
    input.setOfflineItems(await input.listOfflineSurahs().catch(() => []));
    input.showToast(downloadFailed);
  } finally {
    input.setDownloading(false);
    input.setProgress(null);
  }
}

// Everything was saved; should the listing itself fail, the list still shows the new chapters
// rather than reporting a download that worked as failed.
async function listedOr(input: BulkDownloadInput, saved: OfflineSurahMeta[]): Promise<OfflineSurahMeta[]> {
  try {
    return await input.listOfflineSurahs();
  } catch {
    const keys = new Set(saved.map((meta) => meta.key));
    return [...input.offlineItems.filter((item) => !keys.has(item.key)), ...saved].sort((a, b) => a.chapterId - b.chapterId);
  }
}
