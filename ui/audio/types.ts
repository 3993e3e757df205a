import type { ChapterAudio, VerseTiming } from '../content/types';
import { DEFAULT_RECITER_ID } from '../content/defaults';

export type { ChapterAudio, VerseTiming };

/** The player's published state; subscribers always receive their own copy. */
export interface PlaybackState {
  isPlaying: boolean;
  isLoading: boolean;
  chapterId: number;
  reciterId: number;
  activeVerseKey: string | null;
  activeWordKey: string | null;
  currentTimeMs: number;
  /** 0 while the file's length is unknown or not finite. */
  durationMs: number;
  /** 1: no repetition; N ≥ 2: each verse is heard N times; 0: the verse repeats without end. */
  repeatAyahCount: number;
  rangeStartVerse: number | null;
  rangeEndVerse: number | null;
  /** Rounds of the range before playback stops; 0 loops it without end. */
  rangeRepeatCount: number;
  /** Speed of the recitation, 1 being the reciter's own pace. */
  playbackRate: number;
  /** Seconds until the sleep timer pauses playback; null when no timer runs. */
  sleepRemainingSec: number | null;
  isOfflineSource: boolean;
}

/** The stored playback position, so a restart can resume where the user left off. */
export interface PlaybackSession {
  chapterId: number;
  reciterId: number;
  currentTimeMs: number;
  durationMs: number;
  activeVerseKey: string | null;
}

export const initialPlaybackState: Readonly<PlaybackState> = Object.freeze({
  isPlaying: false,
  isLoading: false,
  chapterId: 1,
  reciterId: DEFAULT_RECITER_ID,
  activeVerseKey: null,
  activeWordKey: null,
  currentTimeMs: 0,
  durationMs: 0,
  repeatAyahCount: 1,
  rangeStartVerse: null,
  rangeEndVerse: null,
  rangeRepeatCount: 0,
  playbackRate: 1,
  sleepRemainingSec: null,
  isOfflineSource: false,
});

/** The parts of the HTML media element the player uses; tests supply a small fake. */
export interface PlayerMediaElement {
  src: string;
  currentTime: number;
  readonly duration: number;
  readonly paused: boolean;
  playbackRate: number;
  /** The rate a load starts at; engines reset `playbackRate` to it on every load. */
  defaultPlaybackRate?: number;
  /** Keeps the reciter's pitch when the rate is not 1. */
  preservesPitch?: boolean;
  preload: string;
  /** How much of the file the element has to play on (HAVE_NOTHING 0 … HAVE_ENOUGH_DATA 4). */
  readonly readyState?: number;
  load(): void;
  play(): Promise<void>;
  pause(): void;
  addEventListener(type: string, listener: () => void): void;
}

/** Metadata shown by the system media controls. */
export interface MediaMetadataFields {
  title: string;
  artist: string;
  album: string;
  artwork?: readonly { src: string; sizes: string; type: string }[];
  /** What plays, for controls that show more than the title (the desktop host's). */
  chapterId?: number;
  verseKey?: string | null;
}

export type MediaAction = 'play' | 'pause' | 'previoustrack' | 'nexttrack';

/** The system media controls, behind a seam so the player runs where they do not exist. */
export interface MediaSessionPort {
  setMetadata(fields: MediaMetadataFields): void;
  setActionHandler(action: MediaAction, handler: () => void): void;
  /** Playing or paused, for controls that do not watch the media element themselves. */
  setPlaybackState?(playing: boolean): void;
}

/** Everything the player takes from its surroundings. */
export interface PlayerDeps {
  createMediaElement(): PlayerMediaElement;
  /** Object URL of the saved audio of a reciter and chapter, or null; the caller owns the URL. */
  readOfflineAudioUrl(reciterId: number, chapterId: number): Promise<string | null>;
  revokeObjectUrl(url: string): void;
  isOffline(): boolean;
  isDocumentHidden(): boolean;
  /** Web Storage for the session; null when unavailable. */
  storage(): Pick<Storage, 'getItem' | 'setItem'> | null;
  /** Target of pagehide and beforeunload; null outside a page (no session saves then). */
  window: Pick<Window, 'addEventListener'> | null;
  mediaSession: MediaSessionPort | null;
  /** Scheme and host of the word-audio CDN. */
  wordAudioBase: string;
}
