import type { ChapterAudio, VerseRecord } from '../content/types';

/** Description of one saved surah (one reciter, one chapter). */
export interface OfflineSurahMeta {
  /** Storage key "{reciterId}_{chapterId}". */
  key: string;
  reciterId: number;
  reciterName: string;
  chapterId: number;
  surahName: string;
  surahArabic: string;
  versesCount: number;
  audioSizeBytes: number;
  /** Native store: decimal Unix seconds; web runtime: ISO 8601 UTC. No view reads it. */
  downloadedAt: string;
}

/** The single argument of the native download command; verses and audio travel as JSON text. */
export interface DownloadSurahPayload {
  reciterId: number;
  reciterName: string;
  chapterId: number;
  surahName: string;
  surahArabic: string;
  versesCount: number;
  versesJson: string;
  audioDataJson: string;
  audioUrl: string;
}

/** What a caller hands to `downloadSurahOffline`. */
export interface DownloadRequest {
  reciterId: number;
  reciterName: string;
  chapterId: number;
  surahName: string;
  surahArabic: string;
  versesCount: number;
  verses: VerseRecord[];
  /** Its `audio_url` is the file to download. */
  audioData: ChapterAudio;
}

/** A saved surah read back whole. */
export interface SurahBundle {
  meta: OfflineSurahMeta;
  verses: VerseRecord[];
  audioData: ChapterAudio;
}

/** Web runtime: a saved text chapter in "text_chapters". */
export interface TextChapterRecord {
  chapterId: number;
  verses: VerseRecord[];
}

/** Web runtime: a saved audio file in "audio_blobs". */
export interface AudioBlobRecord {
  key: string;
  type: string;
  buffer: ArrayBuffer;
}
