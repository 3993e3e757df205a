import { useEffect, useRef } from 'preact/hooks';
import { makeBookmark, toggleBookmark } from '../accounts/profileEdits';
import { nextRepeatCount } from '../audio/playerBarModel';
import type { VerseRecord } from '../content/types';
import { directionFor } from '../i18n/direction';
import { shortcutFor, type ShortcutAction } from './keyboardShortcuts';
import type { AppShellModel } from './appShellModel.types';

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
>;

/** The verse a shortcut acts on: the one being recited in this chapter, else the focused row. */
function activeVerseOf(shell: ShortcutsModel): VerseRecord | null {
  const verses = shell.chapter.verses;
  const { activeVerseKey, chapterId } = shell.playback;
  const focusedRow = document.activeElement?.closest('[id^="verse-"]')?.id.slice('verse-'.length);
  const key = activeVerseKey && chapterId === shell.currentChapterId ? activeVerseKey : focusedRow;
  return verses.find((verse) => verse.verse_key === key) ?? null;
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
