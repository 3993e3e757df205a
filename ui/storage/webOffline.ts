import type { VerseRecord } from '../content/types';
import { deleteCachedAudio, putCachedAudio, readCachedAudio } from './audioCache';
import { AUDIO_BLOBS, BUNDLES, TEXT_CHAPTERS, requestResult, withTransaction } from './offlineDb';
import { storageKeyFor } from './storageKey';
import type { AudioBlobRecord, DownloadRequest, OfflineSurahMeta, SurahBundle, TextChapterRecord } from './types';

// The web runtime's side of the storage operations: IndexedDB plus the audio cache.

export async function webDownloadSurahOffline(request: DownloadRequest): Promise<OfflineSurahMeta> {
  const key = storageKeyFor(request.reciterId, request.chapterId);
  const response = await fetch(request.audioData.audio_url, { mode: 'cors', cache: 'no-store' });
  if (!response.ok) throw new Error(`Audio download failed (${response.status})`);
  const buffer = await response.arrayBuffer();
  if (!buffer || buffer.byteLength === 0) throw new Error('Downloaded audio file was empty');

  try {
    await putCachedAudio(key, buffer);
  } catch {
    // The database record below is the copy that matters.
  }

  const meta: OfflineSurahMeta = {
    key,
    reciterId: request.reciterId,
    reciterName: request.reciterName,
    chapterId: request.chapterId,
    surahName: request.surahName,
    surahArabic: request.surahArabic,
    versesCount: request.versesCount,
    audioSizeBytes: buffer.byteLength || Number(request.audioData.file_size) || 0,
    downloadedAt: new Date().toISOString(),
  };
  const bundle: SurahBundle = { meta, verses: request.verses, audioData: request.audioData };
  const blob: AudioBlobRecord = { key, type: 'audio/mpeg', buffer };
  await withTransaction([BUNDLES, AUDIO_BLOBS], 'readwrite', (tx) => {
    tx.objectStore(BUNDLES).put(bundle);
    tx.objectStore(AUDIO_BLOBS).put(blob);
  });
  return meta;
}

export async function webGetOfflineSurah(reciterId: number, chapterId: number): Promise<SurahBundle | null> {
  const key = storageKeyFor(reciterId, chapterId);
  const record = await withTransaction([BUNDLES], 'readonly', (tx) =>
    requestResult(tx.objectStore(BUNDLES).get(key) as IDBRequest<SurahBundle | undefined>),
  );
  return record ?? null;
}

/** Saved surahs by chapter; a stable sort keeps reciters of one chapter in storage-key order. */
export async function webListOfflineSurahs(): Promise<OfflineSurahMeta[]> {
  const records = await withTransaction([BUNDLES], 'readonly', (tx) =>
    requestResult(tx.objectStore(BUNDLES).getAll() as IDBRequest<SurahBundle[]>),
  );
  return records.map((r) => r.meta).sort((a, b) => a.chapterId - b.chapterId);
}

export async function webDeleteOfflineSurah(reciterId: number, chapterId: number): Promise<void> {
  const key = storageKeyFor(reciterId, chapterId);
  try {
    await deleteCachedAudio(key);
  } catch {
    // A stale cache copy is harmless; the records below decide what is listed.
  }
  await withTransaction([BUNDLES, AUDIO_BLOBS], 'readwrite', (tx) => {
    tx.objectStore(BUNDLES).delete(key);
    tx.objectStore(AUDIO_BLOBS).delete(key);
  });
}

export async function webReadOfflineAudioUrl(reciterId: number, chapterId: number): Promise<string | null> {
  const key = storageKeyFor(reciterId, chapterId);
  try {
    const record = await withTransaction([AUDIO_BLOBS], 'readonly', (tx) =>
      requestResult(tx.objectStore(AUDIO_BLOBS).get(key) as IDBRequest<AudioBlobRecord | undefined>),
    );
    if (record?.buffer && record.buffer.byteLength > 0) {
      return URL.createObjectURL(new Blob([record.buffer], { type: record.type || 'audio/mpeg' }));
    }
  } catch {
    // try the cache copy
  }
  try {
    const blob = await readCachedAudio(key);
    return blob ? URL.createObjectURL(blob) : null;
  } catch {
    return null;
  }
}

export async function webSaveOfflineTextChapter(chapterId: number, verses: VerseRecord[]): Promise<void> {
  const record: TextChapterRecord = { chapterId, verses };
  await withTransaction([TEXT_CHAPTERS], 'readwrite', (tx) => {
    tx.objectStore(TEXT_CHAPTERS).put(record);
  });
}

export async function webGetOfflineTextChapter(chapterId: number): Promise<VerseRecord[] | null> {
  const record = await withTransaction([TEXT_CHAPTERS], 'readonly', (tx) =>
    requestResult(tx.objectStore(TEXT_CHAPTERS).get(chapterId) as IDBRequest<TextChapterRecord | undefined>),
  );
  return record?.verses ?? null;
}

export async function webListOfflineTextChapters(): Promise<number[]> {
  const keys = await withTransaction([TEXT_CHAPTERS], 'readonly', (tx) => requestResult(tx.objectStore(TEXT_CHAPTERS).getAllKeys()));
  return keys.map(Number).sort((a, b) => a - b);
}

export async function webDeleteOfflineTextPack(): Promise<void> {
  await withTransaction([TEXT_CHAPTERS], 'readwrite', (tx) => {
    tx.objectStore(TEXT_CHAPTERS).clear();
  });
}
