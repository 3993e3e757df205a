import { makeBookmark, toggleBookmark, toggleMemorizedAyah, updateNote } from '../accounts/profileEdits';
import { DEFAULT_TAFSIR_ID } from '../content/defaults';
import { ReaderListenDock } from '../audio/ReaderListenDock';
import { ReaderView } from '../reader/ReaderView';
import { TafsirDialog } from '../reader/TafsirDialog';
import type { AppShellModel } from './appShellModel.types';
import { isRecitationSaved } from './shellState';
import { fixedEnglish } from '../i18n/fixedEnglish';

export type ReaderModel = Pick<
  AppShellModel,
  | 'settings'
  | 'activeProfile'
  | 'playback'
  | 'currentChapterId'
  | 'uiLanguage'
  | 'currentSurah'
  | 'chapter'
  | 'availability'
  | 'isOnline'
  | 'isDownloadingOffline'
  | 'services'
  | 'strings'
  | 'dispatch'
  | 'updateSettings'
  | 'updateActiveProfile'
  | 'togglePlayback'
  | 'pauseOrPlay'
  | 'repeatFromVerse'
  | 'playRange'
  | 'saveCurrentSurahOffline'
  | 'openChapter'
  | 'showToast'
>;

export type TafsirDialogModel = Pick<
  AppShellModel,
  | 'tafsirVerse'
  | 'activeProfile'
  | 'uiLanguage'
  | 'tafsirs'
  | 'settings'
  | 'dispatch'
  | 'updateSettings'
  | 'updateActiveProfile'
  | 'showToast'
>;

/** The reader wired to the shell's chapter, profile and player. */
export function ShellReader({ shell }: { shell: ReaderModel }) {
  const { settings, activeProfile: profile, playback } = shell;
  if (!settings || !profile) return null;
  const isPlayingHere = playback.isPlaying && playback.chapterId === shell.currentChapterId;
  return (
    <>
      <ReaderView
        uiLanguage={shell.uiLanguage}
        surah={shell.currentSurah}
        verses={shell.chapter.verses}
        loading={shell.chapter.loading}
        error={shell.chapter.error}
        settings={settings}
        activeVerseKey={playback.activeVerseKey}
        bookmarks={profile.bookmarks}
        notes={profile.notes}
        isPlayingCurrentChapter={isPlayingHere}
        isOfflineDownloaded={isRecitationSaved(shell.availability, shell.isOnline)}
        isDownloadingOffline={shell.isDownloadingOffline}
        player={shell.services.player}
        onChangeMode={(readerMode) => {
          shell.updateSettings({ readerMode });
          if (readerMode === 'focus') shell.dispatch({ type: 'navigated', view: 'listen' });
        }}
        onOpenSurahDrawer={() => shell.dispatch({ type: 'dialogSet', dialog: 'surahDrawer', open: true })}
        onTogglePlaySurah={() => shell.togglePlayback()}
        onPlayFromVerse={(verseKey) => shell.togglePlayback(verseKey)}
        onRepeatFromVerse={shell.repeatFromVerse}
        onDownloadOffline={shell.saveCurrentSurahOffline}
        onToggleBookmark={(verse) =>
          shell.updateActiveProfile((p) => toggleBookmark(p, makeBookmark({ verse, chapter: shell.currentSurah })))
        }
        onOpenTafsir={(verse) => shell.dispatch({ type: 'tafsirSet', verse })}
        onNavigateSurah={shell.openChapter}
        onToast={shell.showToast}
        memorizedAyahs={profile.memorizedAyahs}
        onChangeMemorize={shell.updateSettings}
        onListenThenReveal={(verseKey) => listenThenReveal(shell, verseKey)}
        onRecited={(verseKey) => stopListening(shell, verseKey)}
        onToggleMemorizedAyah={(verseKey) => shell.updateActiveProfile((p) => toggleMemorizedAyah(p, verseKey))}
      />
      <ReaderListenDock
        table={shell.strings}
        isPlaying={isPlayingHere}
        onTogglePlay={shell.pauseOrPlay}
        onStepVerse={(delta) => shell.services.player.stepVerse(delta)}
      />
    </>
  );
}

/** Plays one verse of the current chapter once, then stops for the user to recite it. */
export function listenThenReveal(shell: Pick<AppShellModel, 'playRange'>, verseKey: string): void {
  const verse = Number(verseKey.split(':')[1]);
  if (Number.isInteger(verse) && verse > 0) shell.playRange(verse, verse, 1);
}

/** The verse heard has been recited and shown: its one-verse range goes. */
export function stopListening(shell: Pick<AppShellModel, 'playback' | 'services'>, verseKey: string): void {
  const { rangeStartVerse, rangeEndVerse, chapterId } = shell.playback;
  const verse = Number(verseKey.split(':')[1]);
  if (chapterId === Number(verseKey.split(':')[0]) && rangeStartVerse === verse && rangeEndVerse === verse) {
    shell.services.player.setRangeLoop(null, null);
  }
}

/** The tafsir and note dialog, mounted for the shell's whole life. */
export function ShellTafsirDialog({ shell }: { shell: TafsirDialogModel }) {
  const verse = shell.tafsirVerse;
  const notes = shell.activeProfile?.notes ?? {};
  return (
    <TafsirDialog
      uiLanguage={shell.uiLanguage}
      verse={verse}
      tafsirs={shell.tafsirs}
      selectedTafsirId={shell.settings?.selectedTafsirId ?? DEFAULT_TAFSIR_ID}
      initialNote={verse ? (notes[verse.verse_key]?.text ?? '') : ''}
      onChangeTafsirId={(selectedTafsirId) => shell.updateSettings({ selectedTafsirId })}
      onSaveNote={(verseKey, text) => {
        shell.updateActiveProfile((p) => updateNote(p, verseKey, text));
        shell.showToast(fixedEnglish.savedNoteFor(verseKey));
      }}
      onClose={() => shell.dispatch({ type: 'tafsirSet', verse: null })}
    />
  );
}
