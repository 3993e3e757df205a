import { useEffect, useRef } from 'preact/hooks';
import { makeBookmark, toggleBookmark } from '../accounts/profileEdits';
import { playbackSpeeds, validPlaybackSpeed, validVerseGap, verseGapChoices } from '../appearance/settings';
import { nextRepeatCount } from '../audio/playerBarModel';
import { revealStore } from '../reader/memorize/revealStore';
import type { VerseRecord } from '../content/types';
import { directionFor } from '../i18n/direction';
import { shortcutFor, type ShortcutAction } from './keyboardShortcuts';
import type { AppShellModel } from './appShellModel.types';
import { listenThenReveal, stopListening } from './ShellReader';

/** What the shortcuts read and run. */
export type ShortcutsModel = Pick<
  AppShellModel,
  | 'chapter'
  | 'playback'
  | 'currentChapterId'
  | 'services'
  | 'dispatch'
  | 'togglePlayback'
  | 'currentSurah'
  | 'updateActiveProfile'
  | 'view'
  | 'settings'
  | 'updateSettings'
  | 'navigateTo'
  | 'uiLanguage'
  | 'playRange'
  | 'changeSpeed'
  | 'changeVerseGap'
>;

/** The verse a shortcut acts on: the one being recited in this chapter, else the focused row. */
function activeVerseOf(shell: ShortcutsModel): VerseRecord | null {
  const verses = shell.chapter.verses;
  const { activeVerseKey, chapterId } = shell.playback;
  const focusedRow = document.activeElement?.closest('[id^="verse-"]')?.id.slice('verse-'.length);
  const key = activeVerseKey && chapterId === shell.currentChapterId ? activeVerseKey : focusedRow;
  return verses.find((verse) => verse.verse_key === key) ?? null;
}

/** Memorization mode is shown: switched on, in Study or on the stage. */
function isMemorizing(shell: ShortcutsModel): boolean {
  const settings = shell.settings;
  if (!settings?.memorize) return false;
  return shell.view === 'listen' || (shell.view === 'quran' && settings.readerMode !== 'mushaf');
}

/**
 * The verse the reveal keys act on: the stage's verse, else the one recited or focused in
 * Study, else the one last revealed in, else the chapter's first verse that still hides a word.
 */
function memorizeVerseOf(shell: ShortcutsModel): VerseRecord | null {
  const verses = shell.chapter.verses;
  const { revealed, current } = revealStore.get();
  const staged = document.querySelector('.stage-focus')?.getAttribute('data-verse-key');
  return (
    verses.find((verse) => verse.verse_key === staged) ??
    activeVerseOf(shell) ??
    verses.find((verse) => verse.verse_key === current) ??
    verses.find((verse) => (revealed[verse.verse_key] ?? 0) < wordCount(verse)) ??
    null
  );
}

const wordCount = (verse: VerseRecord) => (verse.words ?? []).filter((w) => w.char_type_name !== 'end').length;

function reveal(shell: ShortcutsModel, whole: boolean): void {
  const verse = memorizeVerseOf(shell);
  if (!verse) return;
  const key = verse.verse_key;
  const wasHeard = revealStore.get().listening === key;
  revealStore.step(key, wordCount(verse), whole ? 'all' : 'next');
  if (wasHeard && revealStore.get().listening === null) stopListening(shell, key);
}

/** The next offered speed up or down, staying at the ends. */
export function steppedSpeed(current: number, delta: 1 | -1): number {
  const i = playbackSpeeds.indexOf(validPlaybackSpeed(current));
  return playbackSpeeds[Math.min(playbackSpeeds.length - 1, Math.max(0, i + delta))];
}

/** The next gap choice, round from the last to off. */
export function nextVerseGap(current: number): number {
  const i = verseGapChoices.indexOf(validVerseGap(current));
  return verseGapChoices[(i + 1) % verseGapChoices.length];
}

function run(action: ShortcutAction, shell: ShortcutsModel, openHelp: () => void): void {
  const player = shell.services.player;
  switch (action.kind) {
    case 'search':
      return shell.dispatch({ type: 'dialogSet', dialog: 'search', open: true });
    case 'help':
      return openHelp();
    case 'settings':
      return shell.dispatch({ type: 'dialogSet', dialog: 'settings', open: true });
    case 'togglePlay':
      return shell.togglePlayback();
    case 'stepVerse':
      return player.stepVerse(action.delta);
    case 'repeat':
      return player.setRepeatAyahCount(nextRepeatCount(shell.playback.repeatAyahCount));
    case 'bookmark': {
      const verse = activeVerseOf(shell);
      if (!verse) return;
      const chapter = shell.currentSurah;
      shell.updateActiveProfile((p) => toggleBookmark(p, makeBookmark({ verse, chapter })));
      return;
    }
    case 'readerMode': {
      if (shell.view !== 'quran') return;
      const mode = shell.settings?.readerMode;
      shell.updateSettings({ readerMode: mode === 'mushaf' ? 'study' : 'mushaf' });
      return;
    }
    case 'view':
      return shell.navigateTo(action.view);
    case 'speed':
      return shell.changeSpeed(steppedSpeed(shell.settings?.playbackSpeed ?? 1, action.delta));
    case 'verseGap':
      return shell.changeVerseGap(nextVerseGap(shell.settings?.pauseBetweenVerses ?? 0));
    case 'memorize': {
      const settings = shell.settings;
      if (!settings || !(shell.view === 'listen' || (shell.view === 'quran' && settings.readerMode !== 'mushaf'))) return;
      if (!settings.memorize) revealStore.reset();
      shell.updateSettings({ memorize: !settings.memorize });
      return;
    }
    case 'reveal':
      if (isMemorizing(shell)) reveal(shell, action.whole);
      return;
    case 'listenReveal': {
      const verse = isMemorizing(shell) ? memorizeVerseOf(shell) : null;
      if (!verse) return;
      revealStore.listen(verse.verse_key);
      listenThenReveal(shell, verse.verse_key);
      return;
    }
  }
}

/** The window's shortcuts (listed in the help dialog); dialogs own the keyboard while open. */
export function useKeyboardShortcuts(shell: ShortcutsModel, openHelp: () => void): void {
  const latest = useRef({ shell, openHelp });
  latest.current = { shell, openHelp };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      const current = latest.current.shell;
      const action = shortcutFor(event, {
        direction: directionFor(current.uiLanguage),
        target: document.activeElement instanceof Element ? document.activeElement : null,
        dialogOpen: document.querySelector('dialog[open]') !== null,
        spaceIsTaken: current.view === 'adhkar',
      });
      if (!action) return;
      // Space would scroll the page, the arrows too, and Ctrl+K would reach the browser.
      event.preventDefault();
      run(action, current, latest.current.openHelp);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}
