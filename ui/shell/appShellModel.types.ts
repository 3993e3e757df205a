// The shell's model as its adapters see it; each adapter picks the slice it reads.
import type { AccountsDocument, Profile, ProgressEvent } from '../accounts/types';
import type { SettingsRecord } from '../appearance/settings';
import type { PlaybackState } from '../audio/types';
import type { ChapterRecord, TafsirResource, TranslationResource, VerseRecord } from '../content/types';
import type { StringTable, UiLanguage } from '../i18n/strings';
import type { DownloadSelection, OfflineProgress } from '../offline/downloadSelection';
import type { OfflineSurahMeta } from '../storage/types';
import type { ReciterLike, ShellServices } from './services.types';
import type { OfflineAvailability, ShellEvent, ShellState, ViewId } from './shellState';
import type { AccountsStore } from './useAccountsStore';
import type { ChapterLoadState } from './useChapterLoad';

export interface AppShellModel {
  services: ShellServices;
  accounts: AccountsStore;
  store: AccountsDocument | null;
  activeProfile: Profile | null;
  settings: SettingsRecord | null;
  uiLanguage: UiLanguage;
  strings: StringTable;
  view: ViewId;
  currentChapterId: number;
  currentSurah: ChapterRecord | null;
  surahs: ChapterRecord[];
  reciters: ReciterLike[];
  translationsCatalog: TranslationResource[];
  tafsirs: TafsirResource[];
  chapter: ChapterLoadState;
  selectedReciterId: number;
  playbackSpeed: number;
  rangeDraft: { verseKey: string } | null;
  availability: OfflineAvailability;
  offlineItems: OfflineSurahMeta[];
  offlineTextIds: number[];
  offlineAudioIds: Set<number>;
  offlineChapterIds: Set<number>;
  downloadedReciterIds: Set<number>;
  isDownloadingOffline: boolean;
  offlineProgress: OfflineProgress | null;
  isOnline: boolean;
  dialogs: ShellState['dialogs'];
  tafsirVerse: VerseRecord | null;
  playback: PlaybackState;
  showPlayerBar: boolean;
  toastMessage: string | null;
  /** The shell's own events (view, dialogs, tafsir verse) with nothing to run besides. */
  dispatch: (event: ShellEvent) => void;
  /** Goes to a view of the navigation bar; the reader opens in Study from the listening stage. */
  navigateTo: (view: ViewId) => void;
  openChapter: (chapterId: number) => void;
  importStore: (doc: AccountsDocument) => void;
  jumpToVerse: (chapterId: number, verseNumber?: number) => void;
  changeSpeed: (rate: number) => void;
  changeVerseGap: (gap: number) => void;
  playRange: (from: number, to: number, rounds: number) => void;
  repeatFromVerse: (verseKey: string) => void;
  togglePlayback: (verseKey?: string) => void;
  pauseOrPlay: () => void;
  selectReciter: (reciterId: number) => void;
  saveCurrentSurahOffline: () => Promise<void>;
  downloadOfflineSelection: (selection: DownloadSelection) => Promise<void>;
  clearOfflineAudio: () => Promise<void>;
  showToast: (text: string) => void;
  applyProgressEvent: (event: ProgressEvent) => void;
  updateActiveProfile: AccountsStore['updateActiveProfile'];
  updateSettings: AccountsStore['updateSettings'];
}
