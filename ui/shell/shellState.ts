// Pure rules of the app shell: which profile is active, where start-up begins, what is
// available offline. No DOM, no storage, no clock.
import type { AccountsDocument, Profile } from '../accounts/types';
import type { SettingsRecord } from '../appearance/settings';
import { DEFAULT_RECITER_ID } from '../content/defaults';
import type { OfflineSurahMeta } from '../storage/types';
import type { PlaybackState } from '../audio/types';
import type { ChapterAudio, VerseRecord } from '../content/types';
import type { OfflineProgress } from '../offline/downloadSelection';

/** The views of the navigation bar, in their order. */
export const viewIds = ['home', 'quran', 'listen', 'adhkar', 'prayer', 'account'] as const;
export type ViewId = (typeof viewIds)[number];

/** The profile whose id is active, else the first one. */
export function activeProfileOf(store: AccountsDocument | null): Profile | null {
  if (!store || !Array.isArray(store.profiles) || store.profiles.length === 0) return null;
  return store.profiles.find((p) => p.id === store.activeProfileId) ?? store.profiles[0];
}

/** Applies `update` to the active profile of `store` and answers the new document. */
export function updateActiveProfileIn(store: AccountsDocument, update: (profile: Profile) => Profile): AccountsDocument {
  const active = activeProfileOf(store);
  if (!active) return store;
  const next = update(active);
  return { ...store, profiles: store.profiles.map((p) => (p === active ? next : p)) };
}

export function isChapterId(value: unknown): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= 1 && value <= 114;
}

/** Start-up chapter: the stored session's when valid, else the last-read one, else 1. */
export function initialChapterId(session: { chapterId: number } | null, profile: Profile | null): number {
  if (session && isChapterId(session.chapterId)) return session.chapterId;
  const last = profile?.lastRead?.chapterId;
  return isChapterId(last) ? last : 1;
}

export const allChapterIds: readonly number[] = Array.from({ length: 114 }, (_, i) => i + 1);

/**
 * Saved text chapters: the whole text ships with the app, so a short list (or a failed
 * listing) still means every chapter reads offline.
 */
export function readableTextIds(listed: number[] | null): number[] {
  return listed && listed.length >= 114 ? listed : [...allChapterIds];
}

export interface OfflineAvailability {
  hasText: boolean;
  hasAudioForReciter: boolean;
  hasAnyAudio: boolean;
  isSavedForReader: boolean;
}

export function offlineAvailability(
  chapterId: number,
  reciterId: number | undefined,
  offlineTextIds: readonly number[],
  offlineItems: readonly OfflineSurahMeta[],
): OfflineAvailability {
  const reciter = reciterId ?? DEFAULT_RECITER_ID;
  const hasText = offlineTextIds.includes(chapterId);
  const ofChapter = offlineItems.filter((item) => item.chapterId === chapterId);
  const hasAudioForReciter = ofChapter.some((item) => item.reciterId === reciter);
  const hasAnyAudio = ofChapter.length > 0;
  return { hasText, hasAudioForReciter, hasAnyAudio, isSavedForReader: hasText || hasAnyAudio };
}

/** The player bar shows on the listening view, and while audio plays anywhere but the reader. */
export function shouldShowPlayerBar(view: ViewId, playback: PlaybackState): boolean {
  return view === 'listen' || (playback.isPlaying && view !== 'quran');
}

/** "{colorScheme}:{palette}:{accent}": a change of it means an appearance switch. */
export function appearanceSignature(settings: SettingsRecord): string {
  return `${settings.colorScheme}:${settings.palette}:${settings.accent}`;
}

/** Offline list after saving one bundle: the new meta replaces its key, sorted by chapter. */
export function withOfflineItem(items: readonly OfflineSurahMeta[], meta: OfflineSurahMeta): OfflineSurahMeta[] {
  const rest = items.filter((item) => item.key !== meta.key);
  return [...rest, meta].sort((a, b) => a.chapterId - b.chapterId);
}

/**
 * The reciters to offer. Without the catalogue (a first start offline) the saved bundles still
 * name their reciters, and the selected one is always there, so the selects are never blank.
 */
export function reciterChoices<R extends { id: number; name: string }>(
  catalogue: readonly R[],
  offlineItems: readonly OfflineSurahMeta[],
  selectedReciterId: number,
): (R | { id: number; name: string })[] {
  if (catalogue.length > 0) return [...catalogue];
  const known = new Map<number, string>();
  for (const item of offlineItems) {
    if (!known.has(item.reciterId)) known.set(item.reciterId, item.reciterName || `Reciter ${item.reciterId}`);
  }
  if (!known.has(selectedReciterId)) known.set(selectedReciterId, `Reciter ${selectedReciterId}`);
  return [...known].map(([id, name]) => ({ id, name }));
}

/**
 * Whether the save buttons show "Saved offline": the recitation of the selected reciter is in
 * the vault, or, while offline, any recitation of the chapter is. The text alone does not count
 * for the buttons: it ships with the app, so every chapter would read as saved and the buttons
 * could never offer to save the recitation.
 */
export function isRecitationSaved(availability: OfflineAvailability, isOnline: boolean): boolean {
  return availability.hasAudioForReciter || (!isOnline && availability.hasAnyAudio);
}

/** The dialogs the shell opens; each has its own flag, as a shortcut may open one over another. */
export type ShellDialog = 'surahDrawer' | 'search' | 'settings';

/** What the shell shows and holds besides the accounts document and the player. */
export interface ShellState {
  view: ViewId;
  chapterId: number;
  dialogs: Record<ShellDialog, boolean>;
  /** The verse whose tafsir and note dialog is open. */
  tafsirVerse: VerseRecord | null;
  /** "Repeat from here": the listening stage opens with its range starting at this verse. */
  rangeDraft: { verseKey: string } | null;
  offlineItems: OfflineSurahMeta[];
  offlineTextIds: number[];
  isDownloadingOffline: boolean;
  offlineProgress: OfflineProgress | null;
}

export type ShellEvent =
  | { type: 'navigated'; view: ViewId }
  | { type: 'chapterOpened'; chapterId: number }
  /** A jump to a verse (search, bookmark, continue reading) shows it in the reader. */
  | { type: 'jumped'; chapterId: number }
  | { type: 'rangeDrafted'; verseKey: string }
  | { type: 'dialogSet'; dialog: ShellDialog; open: boolean }
  | { type: 'tafsirSet'; verse: VerseRecord | null }
  | { type: 'offlineListed'; items: OfflineSurahMeta[] }
  | { type: 'offlineSaved'; meta: OfflineSurahMeta }
  /** The saved text chapters as listed; null for a failed listing. */
  | { type: 'offlineTextListed'; ids: number[] | null }
  | { type: 'downloadBusy'; busy: boolean }
  | { type: 'downloadProgress'; progress: OfflineProgress | null };

export const initialShellState: ShellState = {
  view: 'home',
  chapterId: 1,
  dialogs: { surahDrawer: false, search: false, settings: false },
  tafsirVerse: null,
  rangeDraft: null,
  offlineItems: [],
  offlineTextIds: [],
  isDownloadingOffline: false,
  offlineProgress: null,
};

export function shellReducer(state: ShellState, event: ShellEvent): ShellState {
  switch (event.type) {
    case 'navigated':
      return state.view === event.view ? state : { ...state, view: event.view };
    case 'chapterOpened':
      return state.chapterId === event.chapterId ? state : { ...state, chapterId: event.chapterId };
    case 'jumped':
      return { ...state, chapterId: event.chapterId, view: 'quran' };
    case 'rangeDrafted':
      return { ...state, rangeDraft: { verseKey: event.verseKey }, view: 'listen' };
    case 'dialogSet':
      if (state.dialogs[event.dialog] === event.open) return state;
      return { ...state, dialogs: { ...state.dialogs, [event.dialog]: event.open } };
    case 'tafsirSet':
      return { ...state, tafsirVerse: event.verse };
    case 'offlineListed':
      return { ...state, offlineItems: event.items };
    case 'offlineSaved':
      return { ...state, offlineItems: withOfflineItem(state.offlineItems, event.meta) };
    case 'offlineTextListed':
      return { ...state, offlineTextIds: readableTextIds(event.ids) };
    case 'downloadBusy':
      return { ...state, isDownloadingOffline: event.busy };
    case 'downloadProgress':
      return { ...state, offlineProgress: event.progress };
  }
}

/** The current chapter's verses and audio record as the loads leave them. */
export interface LoadedChapter {
  verses: VerseRecord[];
  chapterAudio: ChapterAudio | null;
  loading: boolean;
  error: string | null;
}

export type ChapterLoadEvent =
  | { type: 'versesRequested' }
  | { type: 'versesLoaded'; verses: VerseRecord[] }
  | { type: 'versesFailed'; error: string }
  | { type: 'audioRequested' }
  | { type: 'audioLoaded'; audio: ChapterAudio };

export const initialChapterLoad: LoadedChapter = { verses: [], chapterAudio: null, loading: true, error: null };

/** The verses of the previous load stay on screen until the next arrive or fail. */
export function chapterLoadReducer(state: LoadedChapter, event: ChapterLoadEvent): LoadedChapter {
  switch (event.type) {
    case 'versesRequested':
      return { ...state, loading: true, error: null };
    case 'versesLoaded':
      return { ...state, verses: event.verses, loading: false };
    case 'versesFailed':
      return { ...state, error: event.error, loading: false };
    case 'audioRequested':
      return state.chapterAudio === null ? state : { ...state, chapterAudio: null };
    case 'audioLoaded':
      return { ...state, chapterAudio: event.audio };
  }
}
