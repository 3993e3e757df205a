// @vitest-environment node
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { createServer, type Server } from 'node:http';
import { resolveObjectURL } from 'node:buffer';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { ChapterAudio, VerseRecord } from '../content/types';
import { AUDIO_CACHE_NAME, audioCacheUrl } from './audioCache';
import { AUDIO_BLOBS, BUNDLES, openOfflineDb } from './offlineDb';
import {
  deleteOfflineSurah,
  deleteOfflineTextPack,
  downloadSurahOffline,
  getOfflineSurah,
  getOfflineTextChapter,
  getSavedChapterVerses,
  listOfflineSurahs,
  listOfflineTextChapters,
  readOfflineAudioUrl,
  saveOfflineTextChapter,
} from './storage';
import { installMemoryCaches, type MemoryCacheStorage } from './testing/memoryCaches';

// A real HTTP server stands in for the audio host: /ok/<n> answers n bytes, /empty answers
// none, anything else 404.
let server: Server;
let base = '';

beforeAll(async () => {
  server = createServer((req, res) => {
    const ok = /^\/ok\/(\d+)$/.exec(req.url ?? '');
    if (ok) {
      res.writeHead(200, { 'Content-Type': 'audio/mpeg' });
      res.end(Buffer.alloc(Number(ok[1]), Number(ok[1]) % 251));
    } else if (req.url === '/empty') {
      res.writeHead(200, { 'Content-Type': 'audio/mpeg' });
      res.end();
    } else {
      res.writeHead(404);
      res.end('not here');
    }
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('no port');
  base = `http://127.0.0.1:${address.port}`;
});

afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

let cacheStorage: MemoryCacheStorage;
beforeEach(() => {
  (globalThis as { indexedDB: IDBFactory }).indexedDB = new IDBFactory();
  cacheStorage = installMemoryCaches();
});

function request(reciterId: number, chapterId: number, path: string) {
  return {
    reciterId,
    reciterName: `Reciter ${reciterId}`,
    chapterId,
    surahName: `Chapter ${chapterId}`,
    surahArabic: 'x',
    versesCount: 7,
    verses: [{ verse_key: `${chapterId}:1`, text_uthmani: `r${reciterId}` }] as VerseRecord[],
    audioData: { audio_url: `${base}${path}`, file_size: 99 } as ChapterAudio,
  };
}

async function bytesOf(url: string | null): Promise<number[] | null> {
  if (url === null) return null;
  const blob = resolveObjectURL(url);
  return blob ? [...new Uint8Array(await blob.arrayBuffer())] : null;
}

async function cachedKeys(): Promise<string[]> {
  const cache = cacheStorage.caches.get(AUDIO_CACHE_NAME);
  return cache ? [...cache.entries.keys()] : [];
}

describe('web download', () => {
  it('stores the bundle, its audio and a cache copy, and answers the meta', async () => {
    const meta = await downloadSurahOffline(request(7, 1, '/ok/5'));
    expect(meta).toMatchObject({
      key: '7_1',
      reciterId: 7,
      reciterName: 'Reciter 7',
      chapterId: 1,
      surahName: 'Chapter 1',
      surahArabic: 'x',
      versesCount: 7,
      audioSizeBytes: 5,
    });
    expect(meta.downloadedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(await getOfflineSurah(7, 1)).toMatchObject({ meta, verses: [{ verse_key: '1:1' }] });
    expect(await bytesOf(await readOfflineAudioUrl(7, 1))).toEqual([5, 5, 5, 5, 5]);
    expect(await cachedKeys()).toEqual([audioCacheUrl('7_1')]);
    expect(audioCacheUrl('7_1')).toMatch(/^https:\/\/[^/]+\/audio\/7_1\.mp3$/);
  });

  it.each([
    { path: '/missing', error: 'Audio download failed (404)' },
    { path: '/empty', error: 'Downloaded audio file was empty' },
  ])('fails on $path with "$error" and stores nothing', async ({ path, error }) => {
    await expect(downloadSurahOffline(request(7, 1, path))).rejects.toThrow(new RegExp(`^${error.replace(/[()]/g, '\\$&')}$`));
    expect(await listOfflineSurahs()).toEqual([]);
    expect(await cachedKeys()).toEqual([]);
  });

  it('leaves the cache copy behind when the database transaction fails', async () => {
    // A database of this version that lacks the audio store: no upgrade runs, the transaction throws.
    await new Promise<void>((resolve, reject) => {
      const open = indexedDB.open('miraq-offline-db', 3);
      open.onupgradeneeded = () => open.result.createObjectStore(BUNDLES, { keyPath: 'meta.key' });
      open.onsuccess = () => {
        open.result.close();
        resolve();
      };
      open.onerror = () => reject(open.error);
    });
    await expect(downloadSurahOffline(request(7, 1, '/ok/3'))).rejects.toThrow();
    expect(await listOfflineSurahs()).toEqual([]);
    expect(await cachedKeys()).toEqual([audioCacheUrl('7_1')]);
    expect(await bytesOf(await readOfflineAudioUrl(7, 1))).toEqual([3, 3, 3]);
  });
});

describe('web listing and reading', () => {
  it("lists by chapter, reciters of one chapter in key order, and reads the first one's verses", async () => {
    for (const [reciter, chapter] of [
      [7, 1],
      [1, 112],
      [10, 1],
      [7, 2],
    ]) {
      await downloadSurahOffline(request(reciter, chapter, '/ok/2'));
    }
    expect((await listOfflineSurahs()).map((m) => m.key)).toEqual(['10_1', '7_1', '7_2', '1_112']);
    expect(await getSavedChapterVerses(1)).toEqual([{ verse_key: '1:1', text_uthmani: 'r10' }]);
  });

  it('falls back to the text pack when no recitation of the chapter is saved', async () => {
    await saveOfflineTextChapter(3, [{ verse_key: '3:1' }] as VerseRecord[]);
    expect(await getSavedChapterVerses(3)).toEqual([{ verse_key: '3:1' }]);
    expect(await getSavedChapterVerses(4)).toBeNull();
  });

  it('reads audio from the cache when the blob record is empty, and null when both are gone', async () => {
    await downloadSurahOffline(request(7, 1, '/ok/4'));
    const db = await openOfflineDb();
    await new Promise<void>((resolve) => {
      const tx = db.transaction(AUDIO_BLOBS, 'readwrite');
      tx.objectStore(AUDIO_BLOBS).put({ key: '7_1', type: 'audio/mpeg', buffer: new ArrayBuffer(0) });
      tx.oncomplete = () => resolve();
    });
    db.close();
    expect(await bytesOf(await readOfflineAudioUrl(7, 1))).toEqual([4, 4, 4, 4]);
    await (await cacheStorage.open(AUDIO_CACHE_NAME)).delete(audioCacheUrl('7_1'));
    expect(await readOfflineAudioUrl(7, 1)).toBeNull();
  });

  it('labels a cached copy without a media type as audio/mpeg', async () => {
    const cache = await cacheStorage.open(AUDIO_CACHE_NAME);
    await cache.put(audioCacheUrl('9_9'), new Response(new Uint8Array([1, 2])));
    const url = await readOfflineAudioUrl(9, 9);
    expect(resolveObjectURL(url ?? '')?.type).toBe('audio/mpeg');
  });

  it('deletes the bundle, its audio record and the cache copy together', async () => {
    await downloadSurahOffline(request(7, 1, '/ok/2'));
    await downloadSurahOffline(request(7, 2, '/ok/2'));
    await deleteOfflineSurah(7, 1);
    expect((await listOfflineSurahs()).map((m) => m.key)).toEqual(['7_2']);
    expect(await getOfflineSurah(7, 1)).toBeNull();
    expect(await readOfflineAudioUrl(7, 1)).toBeNull();
    expect(await cachedKeys()).toEqual([audioCacheUrl('7_2')]);
  });
});

describe('web text chapters', () => {
  it('saves, lists in numeric order, reads and clears', async () => {
    for (const id of [114, 2, 10]) await saveOfflineTextChapter(id, [{ verse_key: `${id}:1` }] as VerseRecord[]);
    expect(await listOfflineTextChapters()).toEqual([2, 10, 114]);
    expect(await getOfflineTextChapter(10)).toEqual([{ verse_key: '10:1' }]);
    expect(await getOfflineTextChapter(11)).toBeNull();
    await deleteOfflineTextPack();
    expect(await listOfflineTextChapters()).toEqual([]);
  });

  it('answers an empty list and null when the database cannot be opened', async () => {
    // A newer version on disk makes opening at version 3 fail.
    await new Promise<void>((resolve) => {
      const open = indexedDB.open('miraq-offline-db', 4);
      open.onsuccess = () => {
        open.result.close();
        resolve();
      };
    });
    expect(await listOfflineTextChapters()).toEqual([]);
    expect(await getOfflineTextChapter(1)).toBeNull();
    await expect(listOfflineSurahs()).rejects.toBeDefined();
  });
});
