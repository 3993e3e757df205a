// The shell's offline handlers: save the current chapter, save a selection, clear the vault.
import { useCallback, useRef } from 'preact/hooks';
import type { SettingsRecord } from '../appearance/settings';
import type { ChapterAudio, ChapterRecord, VerseRecord } from '../content/types';
import type { StringTable, UiLanguage } from '../i18n/strings';
import type { DownloadRequest, OfflineSurahMeta } from '../storage/types';
import type { ShellEvent } from '../shell/shellState';
import { clearOfflineAudio as clearVault } from './clearOfflineAudio';
import { downloadOfflineSelection as downloadSelection, type DownloadSelection } from './downloadSelection';
import { saveCurrentSurahOffline as saveCurrentSurah } from './saveCurrentSurah';

export interface OfflineVaultServices {
  loadChapterVerses(
    chapterId: number,
    translationIds: number[],
    language: UiLanguage,
    reciterId?: number,
  ): Promise<{ verses: VerseRecord[] }>;
  loadChapterAudio(reciterId: number, chapterId: number): Promise<{ audio: ChapterAudio }>;
  downloadSurahOffline(request: DownloadRequest): Promise<OfflineSurahMeta>;
  listOfflineSurahs(): Promise<OfflineSurahMeta[]>;
  deleteOfflineSurah(reciterId: number, chapterId: number): Promise<void>;
  listOfflineTextChapters(): Promise<number[]>;
}

export type OfflineVaultEvent = Extract<
  ShellEvent,
  { type: 'offlineListed' | 'offlineSaved' | 'offlineTextListed' | 'downloadBusy' | 'downloadProgress' }
>;

/** The shell's values as they stand when a handler runs. */
export interface OfflineVaultState {
  settings: SettingsRecord | null;
  uiLanguage: UiLanguage;
  strings: StringTable;
  surahs: readonly ChapterRecord[];
  reciters: readonly { id: number; name: string }[];
  offlineItems: readonly OfflineSurahMeta[];
  currentSurah: ChapterRecord | null;
  verses: VerseRecord[];
  chapterAudio: ChapterAudio | null;
}

export interface OfflineVaultInput {
  services: OfflineVaultServices;
  state: OfflineVaultState;
  /** Takes the vault's events: the offline lists, the busy flag and the progress. */
  dispatch: (event: OfflineVaultEvent) => void;
  showToast: (text: string) => void;
}

/**
 * Handlers that keep to one running download. The flag is set synchronously as a download
 * starts, so a second press before the next render is ignored as well.
 */
export function useOfflineVault(input: OfflineVaultInput) {
  const latest = useRef(input);
  latest.current = input;
  const busy = useRef(false);

  const setDownloading = (downloading: boolean) => {
    busy.current = downloading;
    latest.current.dispatch({ type: 'downloadBusy', busy: downloading });
  };

  const saveCurrentSurahOffline = useCallback(() => {
    const { services, state, dispatch, showToast } = latest.current;
    const { settings, currentSurah } = state;
    if (!settings || !currentSurah || busy.current) return Promise.resolve();
    const reciterId = settings.selectedReciterId;
    const translationIds = settings.showTranslations ? settings.selectedTranslationIds : [];
    return saveCurrentSurah({
      surah: currentSurah,
      reciterId,
      reciterName: state.reciters.find((r) => r.id === reciterId)?.name,
      verses: state.verses,
      chapterAudio: state.chapterAudio,
      savedOfflineText: state.strings.savedOffline,
      loadChapterAudio: services.loadChapterAudio,
      loadChapterVerses: (chapterId) => services.loadChapterVerses(chapterId, translationIds, state.uiLanguage, reciterId),
      downloadSurahOffline: services.downloadSurahOffline,
      onSaved: (meta) => dispatch({ type: 'offlineSaved', meta }),
      setDownloading,
      showToast,
    });
  }, []);

  const downloadOfflineSelection = useCallback((selection: DownloadSelection) => {
    const { services, state } = latest.current;
    if (!state.settings || busy.current) return Promise.resolve();
    const { dispatch, showToast } = latest.current;
    return downloadSelection({
      selection,
      translationIds: state.settings.selectedTranslationIds,
      uiLanguage: state.uiLanguage,
      surahs: state.surahs,
      reciters: state.reciters,
      offlineItems: state.offlineItems,
      savedOfflineText: state.strings.savedOffline,
      loadChapterVerses: services.loadChapterVerses,
      loadChapterAudio: services.loadChapterAudio,
      downloadSurahOffline: services.downloadSurahOffline,
      listOfflineSurahs: services.listOfflineSurahs,
      refreshOfflineTextIds: () =>
        services.listOfflineTextChapters().then(
          (ids) => dispatch({ type: 'offlineTextListed', ids }),
          () => dispatch({ type: 'offlineTextListed', ids: null }),
        ),
      setDownloading,
      setProgress: (progress) => dispatch({ type: 'downloadProgress', progress }),
      setOfflineItems: (items) => dispatch({ type: 'offlineListed', items }),
      showToast,
    });
  }, []);

  const clearOfflineAudio = useCallback(() => {
    const { services, state, dispatch, showToast } = latest.current;
    return clearVault({
      offlineItems: state.offlineItems,
      deleteOfflineSurah: services.deleteOfflineSurah,
      listOfflineSurahs: services.listOfflineSurahs,
      setOfflineItems: (items) => dispatch({ type: 'offlineListed', items }),
      showToast,
    });
  }, []);

  return { saveCurrentSurahOffline, downloadOfflineSelection, clearOfflineAudio };
}
