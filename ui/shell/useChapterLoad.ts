import { useEffect, useReducer, useRef } from 'preact/hooks';
import type { RefObject } from 'preact';
import type { Profile } from '../accounts/types';
import type { SettingsRecord } from '../appearance/settings';
import type { ChapterAudio, VerseRecord } from '../content/types';
import type { PlaybackSession } from '../audio/types';
import type { UiLanguage } from '../i18n/strings';
import type { ShellServices } from './services.types';
import { whenDrawn } from '../reader/progressiveCount';
import { scrollVerseIntoView } from '../reader/scrollVerseIntoView';
import { reciterNotSavedOffline } from './playbackActions';
import { chapterLoadReducer, initialChapterLoad } from './shellState';

/** Shown by the reader when a chapter's verses cannot be had from any source. */
export const chapterLoadError = 'Unable to load surah. Connect to the internet or open a saved offline surah.';

/** Delay before scrolling to a jump target, so that the reader has drawn its rows. */
export const JUMP_SCROLL_DELAY_MS = 50;

/**
 * Brings a jump's verse to the centre and gives it the focus, so the keyboard carries on from
 * the verse instead of the top of the page (a closing dialog hands the focus back to its opener).
 */
export function scrollToVerse(chapterId: number, verseNumber: number): void {
  const key = `${chapterId}:${verseNumber}`;
  // A long chapter may still be drawing its later rows.
  whenDrawn(key, () => {
    const row = document.getElementById(`verse-${key}`);
    if (!row) return;
    if (!row.hasAttribute('tabindex')) row.setAttribute('tabindex', '-1');
    focusAfterDialogs(row);
    scrollVerseIntoView(row);
  });
}

// A dialog hands the focus back to its opener as it closes, which may come after the jump.
function focusAfterDialogs(row: HTMLElement, framesLeft = 30): void {
  if (document.querySelector('dialog[open]') && framesLeft > 0) {
    requestAnimationFrame(() => focusAfterDialogs(row, framesLeft - 1));
    return;
  }
  if (row.isConnected) row.focus({ preventScroll: true });
}

/** What a verses load depends on: a change of it means another load. */
export function chapterLoadKey(chapterId: number, settings: SettingsRecord): string {
  const language = settings.uiLanguage === 'ar' ? 'ar' : 'en';
  const ids = settings.selectedTranslationIds.join(',');
  return `${chapterId}|${settings.showTranslations}|${ids}|${language}`;
}

export interface ChapterLoadInput {
  services: ShellServices;
  currentChapterId: number;
  settings: SettingsRecord | null;
  uiLanguage: UiLanguage;
  pendingJumpVerse: RefObject<number | null>;
  pendingSessionResume: RefObject<PlaybackSession | null>;
  titleFor: (chapterId: number) => string;
  artistFor: (reciterId: number) => string;
  updateActiveProfile: (update: (profile: Profile) => Profile) => void;
  updateSettings: (patch: Partial<SettingsRecord>) => void;
  showToast: (text: string) => void;
  /**
   * The load key of a reload that only follows a restored backup: it shows the verses but
   * leaves the profile as it was restored (no progress, no new last-read place).
   */
  quietLoadKey: RefObject<string | null>;
}

export interface ChapterLoadState {
  verses: VerseRecord[];
  chapterAudio: ChapterAudio | null;
  /** The audio record of `reciterId` for this chapter starts playing from the top once it is in. */
  playWhenLoaded: (reciterId: number) => void;
  loading: boolean;
  error: string | null;
}

/**
 * Loads the current chapter's verses whenever the chapter, translation choice or language
 * changes, and its audio record whenever the chapter or reciter changes, each once. A superseded
 * run drops everything it receives, its late audio fallback included.
 */
export function useChapterLoad(input: ChapterLoadInput): ChapterLoadState {
  const [{ verses, chapterAudio, loading, error }, dispatch] = useReducer(chapterLoadReducer, initialChapterLoad);
  const playOnLoad = useRef<{ reciterId: number; chapterId: number } | null>(null);

  const { settings, currentChapterId: chapterId, uiLanguage } = input;
  const reciterId = settings?.selectedReciterId;
  const showTranslations = settings?.showTranslations;
  const translationKey = settings?.selectedTranslationIds.join(',');

  useEffect(() => {
    if (!settings || reciterId === undefined) return;
    const { services, pendingJumpVerse, quietLoadKey } = input;
    const quiet = quietLoadKey.current === chapterLoadKey(chapterId, settings);
    quietLoadKey.current = null;
    let cancelled = false;
    dispatch({ type: 'versesRequested' });

    const translationIds = showTranslations ? settings.selectedTranslationIds : [];
    services.loadChapterVerses(chapterId, translationIds, uiLanguage, reciterId).then(
      ({ verses: loaded }) => {
        if (cancelled) return;
        dispatch({ type: 'versesLoaded', verses: loaded });
        const jump = pendingJumpVerse.current;
        if (jump !== null) {
          pendingJumpVerse.current = null;
          setTimeout(() => scrollToVerse(chapterId, jump), JUMP_SCROLL_DELAY_MS);
        }
        if (quiet) return;
        input.updateActiveProfile((profile) => ({
          ...services.applyProgress(profile, { ayahs: Math.min(loaded.length, 5) }),
          lastRead: {
            chapterId,
            verseNumber: jump ?? 1,
            pageNumber: loaded[0]?.page_number ?? 1,
          },
        }));
      },
      () => {
        if (cancelled) return;
        dispatch({ type: 'versesFailed', error: chapterLoadError });
      },
    );

    return () => {
      cancelled = true;
    };
    // The inputs below are the ones whose change means another verses load; the reciter only
    // picks the saved copy the verses fall back to, which holds the same text.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- a hand-kept list, as said above
  }, [chapterId, showTranslations, translationKey, uiLanguage, settings !== null]);

  useEffect(() => {
    if (!settings || reciterId === undefined) return;
    const { services, pendingSessionResume } = input;
    let cancelled = false;
    dispatch({ type: 'audioRequested' });
    const isPlayOnLoad = () => playOnLoad.current?.reciterId === reciterId && playOnLoad.current.chapterId === chapterId;

    const intoPlayer = (audio: ChapterAudio, fromOffline: boolean) => {
      const player = services.player;
      const session = pendingSessionResume.current;
      const title = input.titleFor(chapterId);
      const artist = input.artistFor(reciterId);
      if (isPlayOnLoad()) {
        playOnLoad.current = null;
        void player.loadChapter(chapterId, reciterId, audio, title, artist, true, 0);
        return;
      }
      if (session && session.chapterId === chapterId && session.reciterId === reciterId && session.currentTimeMs > 0) {
        pendingSessionResume.current = null;
        void player.loadChapter(chapterId, reciterId, audio, title, artist, false, session.currentTimeMs);
        return;
      }
      if (!fromOffline) return;
      const snap = player.getSnapshot();
      const holdsThis =
        snap.chapterId === chapterId && snap.reciterId === reciterId && (snap.isLoading || snap.isPlaying || snap.durationMs > 0);
      if (holdsThis || snap.isLoading || snap.isPlaying) return;
      void player.loadChapter(chapterId, reciterId, audio, title, artist, false, 0);
    };

    services.loadChapterAudio(reciterId, chapterId).then(
      ({ audio, fromOffline }) => {
        if (cancelled) return;
        dispatch({ type: 'audioLoaded', audio });
        intoPlayer(audio, fromOffline);
      },
      async () => {
        if (cancelled) return;
        if (isPlayOnLoad()) {
          playOnLoad.current = null;
          input.showToast(reciterNotSavedOffline);
        }
        // No record for this reciter: fall back silently to any saved reciter of the chapter.
        try {
          const items = await services.listOfflineSurahs();
          if (cancelled) return;
          const saved = items.find((item) => item.chapterId === chapterId);
          if (!saved) return;
          const { audio } = await services.loadChapterAudio(saved.reciterId, chapterId);
          if (cancelled) return;
          dispatch({ type: 'audioLoaded', audio });
          input.updateSettings({ selectedReciterId: saved.reciterId });
        } catch {
          // no audio for this chapter
        }
      },
    );

    return () => {
      cancelled = true;
    };
    // The inputs below are the ones whose change means another audio record.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- a hand-kept list, as said above
  }, [chapterId, reciterId, settings !== null]);

  const playWhenLoaded = (id: number) => {
    playOnLoad.current = { reciterId: id, chapterId };
  };
  return { verses, chapterAudio, playWhenLoaded, loading, error };
}
