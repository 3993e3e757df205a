import type { VerseRecord } from '../content/types';
import { invokeCommand, isNativeRuntime, savedAudioStreamUrl, savedSurahBundleUrl } from './bridge';
import type { DownloadRequest, DownloadSurahPayload, OfflineSurahMeta, SurahBundle } from './types';
import {
  webDeleteOfflineSurah,
  webDeleteOfflineTextPack,
  webDownloadSurahOffline,
  webGetOfflineSurah,
  webGetOfflineTextChapter,
  webListOfflineSurahs,
  webListOfflineTextChapters,
  webReadOfflineAudioUrl,
  webSaveOfflineTextChapter,
} from './webOffline';

// The one set of storage operations every caller uses. Each call picks its runtime afresh.

export { keepAppJsonAside, loadAppJson, readAppJsonCopies, saveAppJson } from './appJson';
export { isNativeRuntime, reportToHost } from './bridge';
export type { HostReports } from './bridge';

/** Saves one surah (audio, verses, timings) for offline use and answers its description. */
export async function downloadSurahOffline(request: DownloadRequest): Promise<OfflineSurahMeta> {
  if (!isNativeRuntime()) return webDownloadSurahOffline(request);
  const payload: DownloadSurahPayload = {
    reciterId: request.reciterId,
    reciterName: request.reciterName,
    chapterId: request.chapterId,
    surahName: request.surahName,
    surahArabic: request.surahArabic,
    versesCount: request.versesCount,
    versesJson: JSON.stringify(request.verses),
    audioDataJson: JSON.stringify(request.audioData),
    audioUrl: request.audioData.audio_url,
  };
  return invokeCommand('download_surah_offline', { payload });
}

export async function getOfflineSurah(reciterId: number, chapterId: number): Promise<SurahBundle | null> {
  if (!isNativeRuntime()) return webGetOfflineSurah(reciterId, chapterId);
  const fast = await fetchSurahBundle(reciterId, chapterId);
  if (fast) return fast;
  return (await invokeCommand('get_offline_surah', { reciterId, chapterId })) ?? null;
}

/**
 * The bundle in one piece from the host's listener, where it has one; the bridge hands long
 * answers over in small pieces. Null for anything but a whole answer: the command then says
 * whether the chapter is saved and what is wrong with it.
 */
async function fetchSurahBundle(reciterId: number, chapterId: number): Promise<SurahBundle | null> {
  const url = savedSurahBundleUrl(reciterId, chapterId);
  if (!url) return null;
  try {
    const response = await fetch(url, { cache: 'no-store' });
    return response.ok ? ((await response.json()) as SurahBundle) : null;
  } catch {
    return null;
  }
}

export async function listOfflineSurahs(): Promise<OfflineSurahMeta[]> {
  if (!isNativeRuntime()) return webListOfflineSurahs();
  return (await invokeCommand('list_offline_surahs')) ?? [];
}

export async function deleteOfflineSurah(reciterId: number, chapterId: number): Promise<void> {
  if (!isNativeRuntime()) return webDeleteOfflineSurah(reciterId, chapterId);
  await invokeCommand('delete_offline_surah', { reciterId, chapterId });
}

function audioBytes(answer: unknown): Uint8Array<ArrayBuffer> | null {
  if (answer === null || answer === undefined) return null;
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  if (ArrayBuffer.isView(answer)) {
    return new Uint8Array(answer.buffer.slice(answer.byteOffset, answer.byteOffset + answer.byteLength) as ArrayBuffer);
  }
  if (Array.isArray(answer)) return Uint8Array.from(answer as number[]);
  return null;
}

/**
 * A URL of the saved audio, or null. An object URL is owned by the caller (who revokes it);
 * revoking the host's streamed URL does nothing.
 */
export async function readOfflineAudioUrl(reciterId: number, chapterId: number): Promise<string | null> {
  if (!isNativeRuntime()) return webReadOfflineAudioUrl(reciterId, chapterId);
  try {
    // Streamed, the file never crosses the bridge whole; the probe keeps "no saved file" a null.
    const streamed = savedAudioStreamUrl(reciterId, chapterId);
    if (streamed) return (await fetch(streamed, { method: 'HEAD', cache: 'no-store' })).ok ? streamed : null;
    const bytes = audioBytes(await invokeCommand('read_offline_audio', { reciterId, chapterId }));
    if (!bytes || bytes.byteLength === 0) return null;
    return URL.createObjectURL(new Blob([bytes], { type: 'audio/mpeg' }));
  } catch {
    return null;
  }
}

export async function saveOfflineTextChapter(chapterId: number, verses: VerseRecord[]): Promise<void> {
  if (!isNativeRuntime()) return webSaveOfflineTextChapter(chapterId, verses);
  await invokeCommand('save_offline_text_chapter', { chapterId, versesJson: JSON.stringify(verses) });
}

export async function getOfflineTextChapter(chapterId: number): Promise<VerseRecord[] | null> {
  try {
    if (!isNativeRuntime()) return await webGetOfflineTextChapter(chapterId);
    const answer = await invokeCommand('get_offline_text_chapter', { chapterId });
    return Array.isArray(answer) ? (answer as VerseRecord[]) : null;
  } catch {
    return null;
  }
}

export async function listOfflineTextChapters(): Promise<number[]> {
  try {
    if (!isNativeRuntime()) return await webListOfflineTextChapters();
    const answer = await invokeCommand('list_offline_text_chapters');
    return Array.isArray(answer) ? answer : [];
  } catch {
    return [];
  }
}

export async function deleteOfflineTextPack(): Promise<void> {
  if (!isNativeRuntime()) return webDeleteOfflineTextPack();
  await invokeCommand('delete_offline_text_pack');
}

/** Verses of a chapter from the first saved recitation that has them, else from the text pack. */
export async function getSavedChapterVerses(chapterId: number): Promise<VerseRecord[] | null> {
  const saved = (await listOfflineSurahs()).find((meta) => meta.chapterId === chapterId);
  if (saved) {
    const bundle = await getOfflineSurah(saved.reciterId, chapterId);
    if (bundle && Array.isArray(bundle.verses) && bundle.verses.length > 0) return bundle.verses;
  }
  return getOfflineTextChapter(chapterId);
}

/** Text of a storage failure for a toast or panel; native errors already are plain texts. */
export function storageErrorText(err: unknown): string {
  if (err instanceof Error) return err.message;
  return String(err);
}
