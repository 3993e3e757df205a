// @vitest-environment node
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChapterRecord } from '../content/types';
import { chaptersInJuz } from '../content/juz';
import { hasBuiltInData, newClient, withContentService } from '../content/testing/clientHarness';
import { readGeneratedChapters } from '../content/testing/generatedData';
import { downloadSurahOffline, listOfflineSurahs } from '../storage/storage';
import type { OfflineSurahMeta } from '../storage/types';
import {
  chaptersOfSelection,
  downloadOfflineSelection,
  type BulkDownloadInput,
  type DownloadSelection,
  type OfflineProgress,
} from './downloadSelection';

const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe('chaptersOfSelection', () => {
  const chapters = readGeneratedChapters('en');
  it.each([
    { scope: 'surah' as const, list: chapters, ids: [18] },
    { scope: 'juz' as const, list: chapters, ids: range(78, 114) },
    { scope: 'all' as const, list: chapters, ids: range(1, 114) },
    { scope: 'all' as const, list: [], ids: range(1, 114) },
    { scope: 'juz' as const, list: [], ids: [] },
  ])('scope $scope over $list.length chapters', ({ scope, list, ids }) => {
    expect(chaptersOfSelection({ scope, chapterId: 18, juzNumber: 30 }, list)).toEqual(ids);
  });
});

describe.skipIf(!hasBuiltInData)('bulk download over the fake service into the web vault', () => {
  const world = withContentService();
  let surahs: ChapterRecord[];
  const reciterName = 'Amir Salem';

  beforeAll(() => {
    surahs = readGeneratedChapters('en');
  });
  let client: ReturnType<typeof newClient>['client'];
  beforeEach(() => {
    // An empty vault and fresh caches for each case.
    client = newClient(world.fake, world.app).client;
  });

  function run(selection: Partial<DownloadSelection>, offlineItems: OfflineSurahMeta[] = [], over: Partial<BulkDownloadInput> = {}) {
    const toasts: string[] = [];
    const progress: (OfflineProgress | null)[] = [];
    const lists: OfflineSurahMeta[][] = [];
    const downloading: boolean[] = [];
    const download = vi.fn(downloadSurahOffline);
    const done = downloadOfflineSelection({
      selection: { kind: 'audio', scope: 'juz', chapterId: 1, juzNumber: 30, reciterId: 7, ...selection },
      translationIds: [85],
      uiLanguage: 'en',
      surahs,
      reciters: [{ id: 7, name: reciterName }],
      offlineItems,
      savedOfflineText: 'Saved offline',
      loadChapterVerses: client.loadChapterVerses,
      loadChapterAudio: client.loadChapterAudio,
      downloadSurahOffline: download,
      listOfflineSurahs,
      refreshOfflineTextIds: async () => undefined,
      setDownloading: (value) => downloading.push(value),
      setProgress: (value) => progress.push(value),
      setOfflineItems: (items) => lists.push(items),
      showToast: (text) => toasts.push(text),
      ...over,
    });
    return { done, toasts, progress, lists, downloading, download };
  }

  const chapterRequests = (ids: number[]) =>
    world.fake.requests.filter((r) =>
      ids.some(
        (id) =>
          r.path.startsWith(`/api/v4/verses/by_chapter/${id}`) ||
          r.path.endsWith(`/${id}.mp3`) ||
          new RegExp(`/chapter_recitations/\\d+/${id}$`).test(r.path),
      ),
    );

  it('juz 30 with five chapters saved downloads the other 32 and reports 37 with the reciter', async () => {
    const before = [78, 90, 100, 112, 114];
    for (const chapterId of [1, ...before]) {
      await run({ scope: 'surah', chapterId }).done;
    }
    const saved = await listOfflineSurahs();
    expect(saved.map((m) => m.chapterId)).toEqual([1, ...before]);
    world.fake.clearRequests();

    const bulk = run({ scope: 'juz', juzNumber: 30 }, saved);
    await bulk.done;

    expect(bulk.download).toHaveBeenCalledTimes(32);
    expect(bulk.download.mock.calls.map(([request]) => request.chapterId)).toEqual(
      chaptersInJuz(30, surahs).filter((id) => !before.includes(id)),
    );
    expect(chapterRequests(before)).toEqual([]);
    expect(bulk.toasts).toEqual([`Saved offline: 37 (${reciterName})`]);
    // Progress moves once per chapter, skipped ones included, then clears.
    expect(bulk.progress[0]).toEqual({ current: 0, total: 37, label: '' });
    expect(bulk.progress.slice(1, -1).map((p) => p?.current)).toEqual(range(1, 37));
    expect(bulk.progress[1]).toEqual({ current: 1, total: 37, label: surahs[77].name_simple });
    expect(bulk.progress.at(-1)).toBeNull();
    expect(bulk.downloading).toEqual([true, false]);
    expect(bulk.lists.at(-1)?.map((m) => m.chapterId)).toEqual([1, ...range(78, 114)]);
    const request = bulk.download.mock.calls[0][0];
    expect(request).toMatchObject({ reciterId: 7, reciterName, chapterId: 79, surahName: surahs[78].name_simple });
    expect(request.verses[0].translations?.[0]?.resource_id).toBe(85);
    expect(request.audioData.timestamps?.length).toBe(surahs[78].verses_count);
  });

  it('a failure at the tenth chapter stops there and leaves nine saved and listed', async () => {
    const ids = chaptersInJuz(29, surahs);
    world.fake.setFault(new RegExp(`/${ids[9]}\\.mp3$`), { status: 500 });
    const refresh = vi.fn(async () => undefined);
    const bulk = run({ scope: 'juz', juzNumber: 29 }, [], { refreshOfflineTextIds: refresh });
    await bulk.done;

    expect(bulk.download).toHaveBeenCalledTimes(10);
    expect(chapterRequests(ids.slice(10))).toEqual([]);
    expect(bulk.toasts).toEqual(['Download failed; verify internet connection']);
    expect(refresh).toHaveBeenCalledTimes(1);
    expect(bulk.lists.at(-1)?.map((m) => m.chapterId)).toEqual(ids.slice(0, 9));
    expect((await listOfflineSurahs()).map((m) => m.chapterId)).toEqual(ids.slice(0, 9));
    expect(bulk.progress.at(-2)).toEqual({ current: 9, total: ids.length, label: surahs[ids[8] - 1].name_simple });
    expect(bulk.progress.at(-1)).toBeNull();
    expect(bulk.downloading).toEqual([true, false]);
  });

  it('a failed listing after the failure shows an empty list; after success it keeps the new chapters', async () => {
    const failing = async () => {
      throw new Error('database blocked');
    };
    world.fake.setFault('/api/v4/chapter_recitations/7/2', { status: 404 });
    const failed = run({ scope: 'surah', chapterId: 2 }, [], { listOfflineSurahs: failing });
    await failed.done;
    expect(failed.lists).toEqual([[]]);
    world.fake.clearFaults();

    const older = (await run({ scope: 'surah', chapterId: 3 }).done, await listOfflineSurahs());
    const worked = run({ scope: 'juz', juzNumber: 1 }, older, { listOfflineSurahs: failing });
    await worked.done;
    expect(worked.toasts).toEqual([`Saved offline: 2 (${reciterName})`]);
    expect(worked.lists.at(-1)?.map((m) => m.chapterId)).toEqual([1, 2, 3]);
  });

  it('names an unknown reciter by its id and an empty scope does nothing', async () => {
    const unknown = run({ scope: 'surah', chapterId: 112 }, [], { reciters: [] });
    await unknown.done;
    expect(unknown.toasts).toEqual(['Saved offline: 1 (Reciter 7)']);
    expect(unknown.download.mock.calls[0][0].reciterName).toBe('Reciter 7');

    const empty = run({ scope: 'juz', juzNumber: 3 }, [], { surahs: [] });
    await empty.done;
    expect([empty.downloading, empty.progress, empty.toasts]).toEqual([[], [], []]);
  });
});
