import 'fake-indexeddb/auto';
import { act, renderHook, waitFor } from '@testing-library/preact';
import { useReducer } from 'preact/hooks';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { defaultSettings } from '../appearance/settings';
import type { ChapterRecord, VerseRecord } from '../content/types';
import { hasBuiltInData, newClient, withContentService } from '../content/testing/clientHarness';
import { fixtureChapters } from '../search/chapterFixture.testutil';
import { tableFor } from '../i18n/t';
import { deleteOfflineSurah, downloadSurahOffline, getOfflineSurah, listOfflineSurahs, listOfflineTextChapters } from '../storage/storage';
import { initialShellState, shellReducer } from '../shell/shellState';
import { useOfflineVault, type OfflineVaultServices } from './useOfflineVault';

describe.skipIf(!hasBuiltInData)('the shell offline handlers over real storage and the fake service', () => {
  const world = withContentService();
  let surahs: ChapterRecord[];

  beforeAll(() => {
    surahs = fixtureChapters;
  });
  const readerVerses = async (chapterId: number) =>
    (await newClient(world.fake, world.app).client.loadChapterVerses(chapterId, [85], 'en')).verses;

  /** The hook inside just enough shell state: the offline lists, flags and toasts. */
  function mountVault(chapterId: number, over: Partial<OfflineVaultServices> = {}, verses: VerseRecord[] = []) {
    const { client } = newClient(world.fake, world.app);
    const services: OfflineVaultServices = {
      loadChapterVerses: client.loadChapterVerses,
      loadChapterAudio: client.loadChapterAudio,
      downloadSurahOffline: vi.fn(downloadSurahOffline),
      listOfflineSurahs,
      deleteOfflineSurah,
      listOfflineTextChapters,
      ...over,
    };
    const toasts: string[] = [];
    const hook = renderHook(() => {
      const [shell, dispatch] = useReducer(shellReducer, initialShellState);
      const { offlineItems, offlineTextIds: textIds, isDownloadingOffline: isDownloading, offlineProgress: progress } = shell;
      const vault = useOfflineVault({
        services,
        state: {
          settings: defaultSettings(),
          uiLanguage: 'en',
          strings: tableFor('en'),
          surahs,
          reciters: [{ id: 7, name: 'Amir Salem' }],
          offlineItems,
          currentSurah: surahs[chapterId - 1],
          verses,
          chapterAudio: null,
        },
        dispatch,
        showToast: (text) => toasts.push(text),
      });
      return { ...vault, offlineItems, textIds, isDownloading, progress };
    });
    return { hook, services, toasts, result: () => hook.result.current };
  }

  it('saving the current chapter twice keeps one entry for it', async () => {
    const { result, toasts } = mountVault(112);
    await act(() => result().saveCurrentSurahOffline());
    await act(() => result().saveCurrentSurahOffline());
    expect(result().offlineItems.map((m) => m.key)).toEqual(['7_112']);
    expect((await listOfflineSurahs()).map((m) => m.key)).toEqual(['7_112']);
    const saved = `Saved offline: ${surahs[111].name_simple}`;
    expect(toasts).toEqual([saved, saved]);
    expect(result().isDownloading).toBe(false);
  });

  it("saves the chapter's own verses when the reader still holds the previous chapter's", async () => {
    const previous = await readerVerses(111);
    const { result } = mountVault(112, {}, previous);
    await act(() => result().saveCurrentSurahOffline());
    const bundle = await getOfflineSurah(7, 112);
    expect(bundle?.verses.map((v) => v.verse_key)).toEqual(['112:1', '112:2', '112:3', '112:4']);
    expect(bundle?.meta.versesCount).toBe(4);
  });

  it('ignores a second request, bulk or single, while a download runs', async () => {
    world.fake.setFault(/\/chapter_recitations\/7\/\d+$/, { delayMs: 40 });
    const { result, services, toasts } = mountVault(1);
    let first!: Promise<void>;
    act(() => {
      first = result().downloadOfflineSelection({ kind: 'audio', scope: 'juz', chapterId: 1, juzNumber: 30, reciterId: 7 });
      // Same tick, before any render: the flag must already hold.
      void result().downloadOfflineSelection({ kind: 'audio', scope: 'surah', chapterId: 2, juzNumber: 30, reciterId: 7 });
    });
    await waitFor(() => expect(result().progress?.current).toBeGreaterThan(0));
    expect(result().isDownloading).toBe(true);
    await act(() => result().saveCurrentSurahOffline());
    await act(() => first);
    const chapters = vi.mocked(services.downloadSurahOffline).mock.calls.map(([r]) => r.chapterId);
    expect(chapters).not.toContain(1);
    expect(chapters).not.toContain(2);
    expect(chapters).toHaveLength(37);
    expect(toasts).toEqual(['Saved offline: 37 (Amir Salem)']);
    expect(result().isDownloading).toBe(false);
    expect(result().progress).toBeNull();
    expect(result().textIds).toEqual([]);

    // Once it has finished, the next request runs.
    await act(() => result().saveCurrentSurahOffline());
    expect(result().offlineItems.map((m) => m.chapterId)).toContain(1);
  });

  it('clearing removes every saved surah; a failed deletion stops and shows what is left', async () => {
    let deletions = 0;
    const failThird = vi.fn(async (reciterId: number, chapterId: number) => {
      deletions += 1;
      if (deletions === 3) throw new Error('disk gone');
      await deleteOfflineSurah(reciterId, chapterId);
    });
    const { result, toasts } = mountVault(1, { deleteOfflineSurah: failThird });
    await act(() => result().downloadOfflineSelection({ kind: 'audio', scope: 'juz', chapterId: 1, juzNumber: 30, reciterId: 7 }));
    await waitFor(() => expect(result().offlineItems).toHaveLength(37));
    const before = result().offlineItems.map((m) => m.chapterId);

    await act(() => result().clearOfflineAudio());
    expect(failThird).toHaveBeenCalledTimes(3);
    expect(result().offlineItems.map((m) => m.chapterId)).toEqual(before.slice(2));
    expect(toasts.at(-1)).toBe('Could not remove all offline audio; 35 saved surahs remain');

    await act(() => result().clearOfflineAudio());
    expect(result().offlineItems).toEqual([]);
    expect(await listOfflineSurahs()).toEqual([]);
    expect(toasts.at(-1)).toBe('Removed offline audio');
  });
});
