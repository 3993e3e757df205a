// The shell's real collaborators: storage, accounts, content client, player, appearance.
import { loadAccounts, saveAccounts } from '../accounts/accountsStore';
import { applyProgress } from '../accounts/progress';
import { applyAppearance } from '../appearance/applyAppearance';
import { ambientSoundscape } from '../audio/AmbientSoundscape';
import { recitationPlayer } from '../audio/player';
import { readPlaybackSession } from '../audio/playbackSession';
import {
  loadChapterAudio,
  loadChapterList,
  loadChapterVerses,
  loadReciters,
  loadTafsirCatalog,
  loadTranslationCatalog,
  searchVerses,
} from '../content/client';
import { checkReminders } from '../prayer/reminders';
import { deleteOfflineSurah, downloadSurahOffline, isNativeRuntime, listOfflineSurahs, listOfflineTextChapters } from '../storage/storage';
import type { ShellServices } from './services.types';

export const appServices: ShellServices = {
  loadAccounts: () => loadAccounts(),
  saveAccounts,
  applyProgress: (profile, event) => applyProgress(profile, event),
  listOfflineSurahs,
  downloadSurahOffline,
  deleteOfflineSurah,
  listOfflineTextChapters,
  loadChapterList,
  loadReciters,
  loadTranslationCatalog,
  loadTafsirCatalog,
  loadChapterVerses,
  loadChapterAudio,
  searchVerses,
  readPlaybackSession: () => readPlaybackSession(),
  player: recitationPlayer,
  applyAppearance,
  setAmbient: (sound, volume) => ambientSoundscape.setAmbient(sound, volume),
  resumeAmbient: () => ambientSoundscape.resumeOnGesture(),
  isNativeRuntime,
  checkReminders: (reminders, prayerConfig, language, showToast) => checkReminders(reminders, prayerConfig, language, showToast),
};
