// The shell's shared state and the handlers it hands to views.
import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'preact/hooks';
import type { AccountsDocument, Profile, ProgressEvent } from '../accounts/types';
import { validPlaybackSpeed, type SettingsRecord } from '../appearance/settings';
import { DEFAULT_RECITER_ID } from '../content/defaults';
import type { PlaybackSession, PlaybackState } from '../audio/types';
import { tableFor } from '../i18n/t';
import { validVerseGap } from '../audio/verseGap';
import type { UiLanguage } from '../i18n/strings';
import type { ShellServices } from './services.types';
import type { AppShellModel } from './appShellModel.types';
import {
  activeProfileOf,
  appearanceSignature,
  initialChapterId,
  initialShellState,
  offlineAvailability,
  reciterChoices,
  shellReducer,
  shouldShowPlayerBar,
  type ViewId,
} from './shellState';
import { useOfflineVault } from '../offline/useOfflineVault';
import { useAccountsStore } from './useAccountsStore';
import { useCatalogue } from './useCatalogue';
import { chapterLoadKey, JUMP_SCROLL_DELAY_MS, scrollToVerse, useChapterLoad } from './useChapterLoad';
import { useOnlineFlag } from './useOnlineFlag';
import { useToast } from './useToast';
import {
  pauseOrPlay as pauseOrPlayWith,
  selectReciter as selectReciterWith,
  togglePlayback as togglePlaybackWith,
} from './playbackActions';
import { followRecitation } from '../reader/scrollVerseIntoView';

export function useAppShell(services: ShellServices): AppShellModel {
  const accounts = useAccountsStore(services.saveAccounts);
  const { store, adopt, replaceStore, updateActiveProfile, updateSettings } = accounts;
  const [state, dispatch] = useReducer(shellReducer, initialShellState);
  const { view, chapterId: currentChapterId, offlineItems, offlineTextIds } = state;
  const [playback, setPlayback] = useState<PlaybackState>(() => services.player.getSnapshot());
  const isOnline = useOnlineFlag();
  const { toastMessage, showToast } = useToast();

  const pendingJumpVerse = useRef<number | null>(null);
  const pendingSessionResume = useRef<PlaybackSession | null>(null);
  const quietLoadKey = useRef<string | null>(null);
  const signature = useRef('');

  // Start-up, once.
  useEffect(() => {
    const session = services.readPlaybackSession();
    if (session && session.currentTimeMs > 0) {
      pendingSessionResume.current = session;
      services.player.hydrateSession(session);
    }
    services.loadAccounts().then(
      ({ document: loaded, saveError }) => {
        adopt(loaded, saveError);
        const profile = activeProfileOf(loaded);
        dispatch({ type: 'chapterOpened', chapterId: initialChapterId(session, profile) });
        if (profile?.settings) {
          signature.current = appearanceSignature(profile.settings);
          services.applyAppearance(profile.settings, false);
        }
      },
      () => undefined,
    );
    services.listOfflineSurahs().then(
      (items) => dispatch({ type: 'offlineListed', items }),
      () => dispatch({ type: 'offlineListed', items: [] }),
    );
    services.listOfflineTextChapters().then(
      (ids) => dispatch({ type: 'offlineTextListed', ids }),
      () => dispatch({ type: 'offlineTextListed', ids: null }),
    );
    return services.player.subscribe(setPlayback);
  }, [services, adopt]);

  const activeProfile = activeProfileOf(store);
  const settings: SettingsRecord | null = activeProfile?.settings ?? null;
  const uiLanguage: UiLanguage = settings?.uiLanguage === 'ar' ? 'ar' : 'en';
  const strings = tableFor(uiLanguage);
  const catalogue = useCatalogue(services, uiLanguage);
  const { surahs } = catalogue;
  const reciters = useMemo(
    () => reciterChoices(catalogue.reciters, offlineItems, settings?.selectedReciterId ?? DEFAULT_RECITER_ID),
    [catalogue.reciters, offlineItems, settings?.selectedReciterId],
  );

  // Values read by callbacks that outlive a render.
  const latest = useRef({ surahs, reciters, offlineItems, settings, strings, currentChapterId });
  latest.current = { surahs, reciters, offlineItems, settings, strings, currentChapterId };

  const titleFor = useCallback((chapterId: number) => {
    const surah = latest.current.surahs.find((s) => s.id === chapterId);
    return surah?.name_simple || `Surah ${chapterId}`;
  }, []);
  const artistFor = useCallback((reciterId: number) => {
    return latest.current.reciters.find((r) => r.id === reciterId)?.name || 'Reciter';
  }, []);

  // Appearance, ambient sound and player callbacks follow the watched settings.
  const s = settings;
  useEffect(() => {
    if (!s) return;
    const next = appearanceSignature(s);
    const withGuard = signature.current !== '' && signature.current !== next;
    signature.current = next;
    services.applyAppearance(s, withGuard);
    services.setAmbient(s.ambientSound, s.ambientVolume);
    const autoScroll = s.autoScroll;
    services.player.setCallbacks({
      onMinuteListened: () => updateActiveProfile((profile) => services.applyProgress(profile, { minutes: 1 })),
      onAutoScroll: (element) => {
        if (autoScroll) followRecitation(element);
      },
      onError: showToast,
    });
    // Only the watched settings below re-apply the appearance; the callbacks read the rest at
    // their call, and showToast and updateActiveProfile keep their identity.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- a hand-kept list, as said above
  }, [
    services,
    s?.colorScheme,
    s?.palette,
    s?.accent,
    s?.uiLanguage,
    s?.arabicFont,
    s?.arabicFontSize,
    s?.arabicLineHeight,
    s?.translationFontSize,
    s?.autoScroll,
    s?.ambientSound,
    s?.ambientVolume,
  ]);

  const chapter = useChapterLoad({
    services,
    currentChapterId,
    settings,
    uiLanguage,
    pendingJumpVerse,
    pendingSessionResume,
    quietLoadKey,
    titleFor,
    artistFor,
    updateActiveProfile,
    updateSettings,
    showToast,
  });

  const currentSurah = surahs.find((surah) => surah.id === currentChapterId) ?? null;
  const selectedReciterId = settings?.selectedReciterId ?? DEFAULT_RECITER_ID;
  const playbackSpeed = validPlaybackSpeed(settings?.playbackSpeed);
  useEffect(() => services.player.setPlaybackRate(playbackSpeed), [services, playbackSpeed]);
  const verseGap = validVerseGap(settings?.pauseBetweenVerses);
  useEffect(() => services.player.setVerseGap(verseGap), [services, verseGap]);
  const availability = offlineAvailability(currentChapterId, settings?.selectedReciterId, offlineTextIds, offlineItems);
  const offlineAudioIds = useMemo(() => new Set(offlineItems.map((item) => item.chapterId)), [offlineItems]);
  const offlineChapterIds = useMemo(() => new Set([...offlineTextIds, ...offlineAudioIds]), [offlineTextIds, offlineAudioIds]);
  const downloadedReciterIds = useMemo(
    () => new Set(offlineItems.filter((item) => item.chapterId === currentChapterId).map((i) => i.reciterId)),
    [offlineItems, currentChapterId],
  );

  const navigateTo = useCallback(
    (next: ViewId) => {
      dispatch({ type: 'navigated', view: next });
      if (next === 'quran' && latest.current.settings?.readerMode === 'focus') {
        updateSettings({ readerMode: 'study' });
      }
    },
    [updateSettings],
  );

  const openChapter = useCallback((chapterId: number) => {
    pendingSessionResume.current = null;
    // A jump still waiting for its chapter's verses belongs to that chapter, not to this one.
    pendingJumpVerse.current = null;
    dispatch({ type: 'chapterOpened', chapterId });
  }, []);

  // A restored backup is kept exactly as it was exported: the current chapter stays, and a reload
  // that its settings cause (another reciter, language or translation) counts no progress.
  const importStore = useCallback(
    (doc: AccountsDocument) => {
      const profile = activeProfileOf(doc);
      const chapterId = latest.current.currentChapterId;
      const next = profile ? chapterLoadKey(chapterId, profile.settings) : null;
      const current = latest.current.settings ? chapterLoadKey(chapterId, latest.current.settings) : null;
      // Only a reload the restored settings cause is quiet; with none coming, no key is left behind.
      quietLoadKey.current = next !== current ? next : null;
      replaceStore(doc);
    },
    [replaceStore],
  );

  // Where playback stopped becomes the place to continue reading from.
  const wasPlaying = useRef(false);
  useEffect(() => {
    const stopped = wasPlaying.current && !playback.isPlaying;
    wasPlaying.current = playback.isPlaying;
    if (!stopped || !playback.activeVerseKey) return;
    const verse = chapter.verses.find((v) => v.verse_key === playback.activeVerseKey);
    if (!verse) return;
    updateActiveProfile((profile) => ({
      ...profile,
      lastRead: { chapterId: playback.chapterId, verseNumber: verse.verse_number, pageNumber: verse.page_number },
    }));
  }, [playback.isPlaying, playback.activeVerseKey, playback.chapterId, chapter.verses, updateActiveProfile]);

  const chapterReady = !chapter.loading && chapter.verses.length > 0;
  const readyRef = useRef(chapterReady);
  readyRef.current = chapterReady;

  const jumpToVerse = useCallback(
    (chapterId: number, verseNumber?: number) => {
      pendingSessionResume.current = null;
      const alreadyShown = chapterId === latest.current.currentChapterId && readyRef.current;
      dispatch({ type: 'jumped', chapterId });
      if (latest.current.settings?.readerMode === 'focus') updateSettings({ readerMode: 'study' });
      if (alreadyShown) {
        pendingJumpVerse.current = null;
        if (verseNumber !== undefined) {
          setTimeout(() => scrollToVerse(chapterId, verseNumber), JUMP_SCROLL_DELAY_MS);
        }
      } else {
        pendingJumpVerse.current = verseNumber ?? null;
      }
    },
    [updateSettings],
  );

  const playbackContext = () => ({
    services,
    chapterId: latest.current.currentChapterId,
    reciterId: latest.current.settings?.selectedReciterId ?? DEFAULT_RECITER_ID,
    chapterAudio: chapter.chapterAudio,
    offlineItems: latest.current.offlineItems,
    title: titleFor(latest.current.currentChapterId),
    artistFor,
    switchedReciterText: latest.current.strings.switchedReciterOffline,
    pendingSessionResume,
    selectReciterId: (reciterId: number) => updateSettings({ selectedReciterId: reciterId }),
    showToast,
  });

  const togglePlayback = (verseKey?: string) => {
    if (!latest.current.settings || !currentSurah) return;
    void togglePlaybackWith(playbackContext(), verseKey);
  };

  const pauseOrPlay = () => {
    if (!latest.current.settings || !currentSurah) return;
    void pauseOrPlayWith(playbackContext());
  };

  const changeSpeed = (rate: number) => updateSettings({ playbackSpeed: validPlaybackSpeed(rate) });
  const changeVerseGap = (gap: number) => updateSettings({ pauseBetweenVerses: validVerseGap(gap) });

  /** Plays the current chapter's verses `from`..`to`, `rounds` times (0: without end). */
  const playRange = (from: number, to: number, rounds: number) => {
    if (!latest.current.settings || !currentSurah) return;
    const chapterId = latest.current.currentChapterId;
    // Set after the start: loading another chapter forgets any range.
    void togglePlaybackWith(playbackContext(), `${chapterId}:${from}`).then(() => services.player.setRangeLoop(from, to, rounds));
  };

  const repeatFromVerse = (verseKey: string) => dispatch({ type: 'rangeDrafted', verseKey });

  const selectReciter = (reciterId: number) => {
    selectReciterWith(playbackContext(), reciterId, chapter.playWhenLoaded);
  };

  const applyProgressEvent = useCallback(
    (event: ProgressEvent) => updateActiveProfile((profile: Profile) => services.applyProgress(profile, event)),
    [services, updateActiveProfile],
  );

  const { saveCurrentSurahOffline, downloadOfflineSelection, clearOfflineAudio } = useOfflineVault({
    services,
    state: {
      settings,
      uiLanguage,
      strings,
      surahs,
      reciters,
      offlineItems,
      currentSurah,
      verses: chapter.verses,
      chapterAudio: chapter.chapterAudio,
    },
    dispatch,
    showToast,
  });

  return {
    services,
    accounts,
    store,
    activeProfile,
    settings,
    uiLanguage,
    strings,
    view,
    currentChapterId,
    currentSurah,
    surahs,
    reciters,
    translationsCatalog: catalogue.translations,
    tafsirs: catalogue.tafsirs,
    chapter,
    selectedReciterId,
    playbackSpeed,
    rangeDraft: state.rangeDraft,
    availability,
    offlineItems,
    offlineTextIds,
    offlineAudioIds,
    offlineChapterIds,
    downloadedReciterIds,
    isDownloadingOffline: state.isDownloadingOffline,
    offlineProgress: state.offlineProgress,
    isOnline,
    dialogs: state.dialogs,
    tafsirVerse: state.tafsirVerse,
    playback,
    showPlayerBar: shouldShowPlayerBar(view, playback),
    toastMessage,
    dispatch,
    navigateTo,
    openChapter,
    importStore,
    jumpToVerse,
    changeSpeed,
    changeVerseGap,
    playRange,
    repeatFromVerse,
    togglePlayback,
    pauseOrPlay,
    selectReciter,
    saveCurrentSurahOffline,
    downloadOfflineSelection,
    clearOfflineAudio,
    showToast,
    applyProgressEvent,
    updateActiveProfile,
    updateSettings,
  };
}
