// What the shell needs from the rest of the front end. The real wiring is in services.ts;
// tests hand in their own where a real part cannot run (no media element in happy-dom).
import type { LoadedAccounts } from '../accounts/accountsStore';
import type { AccountsDocument, Profile, ProgressEvent } from '../accounts/types';
import type { SettingsRecord } from '../appearance/settings';
import type { ChapterAudio, ChapterRecord, TafsirResource, TranslationResource, VerseRecord, VerseSearchResult } from '../content/types';
import type { DownloadRequest, OfflineSurahMeta } from '../storage/types';
import type { PlaybackSession } from '../audio/types';
import type { RecitationPlayer } from '../audio/RecitationPlayer';
import type { UiLanguage } from '../i18n/strings';
import type { PrayerConfig, ReminderRecord } from '../prayer/types';

/** The player the shell drives: the real `RecitationPlayer`, in tests over a fake media element. */
export type ShellPlayer = RecitationPlayer;

export interface ShellServices {
  /** Never rejects for a failed save: the document comes with the host's text instead. */
  loadAccounts(): Promise<LoadedAccounts>;
  saveAccounts(store: AccountsDocument): Promise<void>;
  applyProgress(profile: Profile, event: ProgressEvent): Profile;
  listOfflineSurahs(): Promise<OfflineSurahMeta[]>;
  downloadSurahOffline(request: DownloadRequest): Promise<OfflineSurahMeta>;
  deleteOfflineSurah(reciterId: number, chapterId: number): Promise<void>;
  listOfflineTextChapters(): Promise<number[]>;
  loadChapterList(language: UiLanguage): Promise<ChapterRecord[]>;
  loadReciters(language: UiLanguage): Promise<ReciterLike[]>;
  loadTranslationCatalog(language: UiLanguage): Promise<TranslationResource[]>;
  loadTafsirCatalog(language: UiLanguage): Promise<TafsirResource[]>;
  loadChapterVerses(
    chapterId: number,
    translationIds: number[],
    language: UiLanguage,
    reciterId?: number,
  ): Promise<{ verses: VerseRecord[]; fromOffline: boolean }>;
  loadChapterAudio(reciterId: number, chapterId: number): Promise<{ audio: ChapterAudio; fromOffline: boolean }>;
  searchVerses(query: string, language: string): Promise<VerseSearchResult[]>;
  readPlaybackSession(): PlaybackSession | null;
  player: ShellPlayer;
  applyAppearance(settings: SettingsRecord, withGuard: boolean): void;
  setAmbient(sound: SettingsRecord['ambientSound'], volume: number): void;
  /** Lets the ambient sound start from a user's press (a play press). */
  resumeAmbient(): void;
  isNativeRuntime(): boolean;
  /** Fires the reminders that are due; absent until reminders exist. */
  checkReminders?: (
    reminders: ReminderRecord[],
    prayerConfig: PrayerConfig,
    language: UiLanguage,
    showToast: (text: string) => void,
  ) => void;
}

export interface ReciterLike {
  id: number;
  name: string;
}
