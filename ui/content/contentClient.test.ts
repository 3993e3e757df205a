// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { VerseRecord } from './types';
import { downloadSurahOffline, saveOfflineTextChapter } from '../storage/storage';
import { versesCacheKey, type ContentClient } from './contentClient';
import { hasBuiltInData, newClient, withContentService } from './testing/clientHarness';

const world = withContentService();

const requestsTo = (prefix: string) => world.fake.requests.filter((r) => r.path.startsWith(`/api/v4${prefix}`));

async function saveSurah(client: ContentClient, reciterId: number, chapterId: number, translationIds: number[]) {
  const { verses } = await client.loadChapterVerses(chapterId, translationIds, 'en', reciterId);
  const { audio } = await client.loadChapterAudio(reciterId, chapterId);
  await downloadSurahOffline({
    reciterId,
    reciterName: `Reciter ${reciterId}`,
    chapterId,
    surahName: `Chapter ${chapterId}`,
    surahArabic: '-',
    versesCount: verses.length,
    verses,
    audioData: audio,
  });
  return { verses, audio };
}

describe.runIf(hasBuiltInData)('content client: verses', () => {
  it('shares one cache entry between translation orders and sends the caller’s order', async () => {
    const { client } = newClient(world.fake, world.app);
    const first = await client.loadChapterVerses(2, [85, 20], 'en');
    const second = await client.loadChapterVerses(2, [20, 85], 'en');
    expect(second.verses).toBe(first.verses);
    expect(first.fromOffline).toBe(false);
    expect(first.verses).toHaveLength(286);
    expect(first.verses[0].translations?.map((t) => t.resource_id)).toEqual([85, 20]);
    const calls = requestsTo('/verses/');
    expect(calls).toHaveLength(1);
    expect(calls[0].path).toBe('/api/v4/verses/by_chapter/2');
    expect(calls[0].search).toBe(
      '?language=en&words=true&word_fields=text_uthmani%2Ctext_indopak%2Ccode_v2%2Cv2_page' +
        '&fields=text_uthmani%2Ctext_indopak%2Cpage_number%2Cjuz_number%2Chizb_number%2Csajdah_number' +
        '&per_page=300&translations=85%2C20',
    );
    expect(versesCacheKey(2, [85, 20], 'en')).toBe('2:20,85:en');
  });

  it('sends no translations key for an empty list and caches under an empty middle part', async () => {
    const { client } = newClient(world.fake, world.app);
    const { verses } = await client.loadChapterVerses(1, [], 'en');
    expect(verses[0]).not.toHaveProperty('translations');
    await client.loadChapterVerses(1, [], 'en');
    const calls = requestsTo('/verses/');
    expect(calls).toHaveLength(1);
    expect(calls[0].search).not.toContain('translations');
    expect(versesCacheKey(1, [], 'en')).toBe('1::en');
  });

  it('answers from the saved text, else the built-in text, when the platform is offline, without the network', async () => {
    const { client, setOnline } = newClient(world.fake, world.app);
    setOnline(false);
    const builtIn = await client.loadChapterVerses(9, [85], 'en');
    expect(builtIn.fromOffline).toBe(true);
    expect(builtIn.verses).toHaveLength(129);
    const saved = [{ ...builtIn.verses[0], text_uthmani: 'saved copy' }] as VerseRecord[];
    await saveOfflineTextChapter(9, saved);
    expect((await client.loadChapterVerses(9, [85], 'en')).verses[0].text_uthmani).toBe('saved copy');
    expect(requestsTo('/')).toHaveLength(0);
    // Offline answers are not cached: back online, the service is asked.
    setOnline(true);
    expect(await client.loadChapterVerses(9, [85], 'en')).toMatchObject({ fromOffline: false });
    expect(requestsTo('/verses/')).toHaveLength(1);
  });

  it('answers a chapter saved only for reciter 97 when asked with reciter 7 and the service is down', async () => {
    const { client } = newClient(world.fake, world.app);
    await saveSurah(client, 97, 108, [85]);
    await world.fake.goAway();
    const answer = await client.loadChapterVerses(108, [131], 'en', 7);
    expect(answer.fromOffline).toBe(true);
    // The bundle's verses carry the translation they were saved with, not the built-in one.
    expect(answer.verses[0].translations?.map((t) => t.resource_id)).toEqual([85]);
  });

  it('falls back through the reciter’s bundle, any saved bundle, then the built-in text', async () => {
    const { client } = newClient(world.fake, world.app);
    await saveSurah(client, 3, 112, [131]);
    world.fake.setFault('/api/v4/verses/*', { drop: true });
    const fromOwnBundle = await client.loadChapterVerses(112, [85], 'en', 3);
    expect(fromOwnBundle.verses[0].translations?.[0].resource_id).toBe(131);
    const fromBuiltIn = await client.loadChapterVerses(113, [85], 'en', 3);
    expect(fromBuiltIn).toMatchObject({ fromOffline: true });
    expect(fromBuiltIn.verses).toHaveLength(5);
    world.fake.clearFaults();
    // None of the offline answers was cached.
    expect(await client.loadChapterVerses(113, [85], 'en', 3)).toMatchObject({ fromOffline: false });
  });

  it('fails with the service’s error when nothing offline has the chapter', async () => {
    const { client } = newClient(world.fake, world.app);
    world.app.setUp(false);
    world.fake.setFault('/api/v4/verses/by_chapter/5', { status: 500 });
    await expect(client.loadChapterVerses(5, [85], 'en')).rejects.toThrow('Quran API request failed (500)');
  });
});

describe.runIf(hasBuiltInData)('content client: chapter audio', () => {
  it('answers a saved recitation even when the network answer is already cached', async () => {
    const { client } = newClient(world.fake, world.app);
    const network = await client.loadChapterAudio(7, 1);
    expect(network.fromOffline).toBe(false);
    expect(network.audio.timestamps).toHaveLength(7);
    const { verses } = await client.loadChapterVerses(1, [85], 'en');
    const savedAudio = { ...network.audio, id: -1 };
    await downloadSurahOffline({
      reciterId: 7,
      reciterName: 'Reciter 7',
      chapterId: 1,
      surahName: 'Chapter 1',
      surahArabic: '-',
      versesCount: 7,
      verses,
      audioData: savedAudio,
    });
    const again = await client.loadChapterAudio(7, 1);
    expect(again).toEqual({ audio: savedAudio, fromOffline: true });
  });

  it('serves a second request from memory and makes protocol-relative URLs https', async () => {
    const { client } = newClient(world.fake, world.app);
    world.fake.setOption('protocolRelativeAudio', true);
    const { audio } = await client.loadChapterAudio(97, 114);
    expect(audio.audio_url).toBe(`https://127.0.0.1:${world.fake.port}/qdc/reciter_97/murattal/114.mp3`);
    expect((await client.loadChapterAudio(97, 114)).audio).toBe(audio);
    expect(requestsTo('/chapter_recitations/')).toHaveLength(1);
    expect(requestsTo('/chapter_recitations/')[0].search).toBe('?segments=true');
  });

  it.each([
    ['no URL', { file_size: 1 }],
    ['a URL that is no text', { audio_url: 3 }],
    ['a null timing', { audio_url: 'https://a.test/1.mp3', timestamps: [null] }],
    ['a timing without its start', { audio_url: 'https://a.test/1.mp3', timestamps: [{ verse_key: '2:1' }] }],
    [
      'segments that are a text',
      { audio_url: 'https://a.test/1.mp3', timestamps: [{ verse_key: '2:1', timestamp_from: 0, segments: 'x' }] },
    ],
  ])('fails on a record with %s and keeps nothing of it', async (_, record) => {
    const { client } = newClient(world.fake, world.app);
    world.fake.setFault('/api/v4/chapter_recitations/7/2', { json: { audio_file: record } });
    await expect(client.loadChapterAudio(7, 2)).rejects.toThrow('Quran API answer without audio_file');
    world.fake.clearFaults();
    expect((await client.loadChapterAudio(7, 2)).audio.timestamps?.length).toBeGreaterThan(0);
    expect(requestsTo('/chapter_recitations/7/2')).toHaveLength(2);
  });

  it('passes a failure on without a fallback', async () => {
    const { client } = newClient(world.fake, world.app);
    await expect(client.loadChapterAudio(999, 1)).rejects.toThrow('Quran API request failed (404)');
    await world.fake.goAway();
    await expect(client.loadChapterAudio(7, 2)).rejects.toThrow();
  });
});
