import { vi } from 'vitest';
import type { PlayerDeps, PlayerMediaElement, MediaAction, MediaMetadataFields } from '../types';
import type { ChapterAudio, VerseTiming } from '../../content/types';

/** An error carrying a DOMException-like name, as play() rejects with. */
export function namedError(name: string): Error {
  return Object.assign(new Error(name), { name });
}

/**
 * The media element's properties and events with a clock the test drives: `advance` moves
 * `currentTime` while playing and runs the fake timers alongside.
 */
export class FakeMedia implements PlayerMediaElement {
  src = '';
  currentTime = 0;
  duration = Number.NaN;
  paused = true;
  playbackRate = 0.5;
  defaultPlaybackRate = 0.5;
  preservesPitch = false;
  preload = '';
  readyState = 4;
  /** While set, playing does not move the position and the element has no data (a stalled load). */
  stalled = false;
  loadCalls = 0;
  playCalls = 0;
  /** Failures for the coming play() calls, in order; undefined entries succeed. */
  playFailures: (Error | undefined)[] = [];
  private readonly handlers = new Map<string, Set<() => void>>();

  addEventListener(type: string, listener: () => void): void {
    if (!this.handlers.has(type)) this.handlers.set(type, new Set());
    this.handlers.get(type)!.add(listener);
  }

  emit(type: string): void {
    for (const h of this.handlers.get(type) ?? []) h();
  }

  load(): void {
    this.loadCalls += 1;
  }

  play(): Promise<void> {
    this.playCalls += 1;
    const failure = this.playFailures.shift();
    if (failure) return Promise.reject(failure);
    if (this.paused) {
      this.paused = false;
      this.emit('play');
    }
    return Promise.resolve();
  }

  pause(): void {
    if (this.paused) return;
    this.paused = true;
    this.emit('pause');
  }

  /** The metadata of a file of this many milliseconds arrive. */
  metadata(durationMs: number): void {
    this.duration = durationMs / 1000;
    this.emit('loadedmetadata');
  }

  /**
   * Plays on for `ms` of real time, in 11 ms steps so the 66 ms timer and word gaps are
   * resolved; the position moves by the playback rate.
   */
  advance(ms: number): void {
    let left = ms;
    while (left > 0) {
      const step = Math.min(11, left);
      left -= step;
      if (!this.paused && !this.stalled) {
        this.currentTime += (step * this.playbackRate) / 1000;
        if (Number.isFinite(this.duration) && this.currentTime >= this.duration) {
          this.currentTime = this.duration;
          this.paused = true;
          this.emit('ended');
        }
      }
      vi.advanceTimersByTime(step);
    }
  }
}

/** A play position in milliseconds, rounded against float drift. */
export function positionMs(media: FakeMedia): number {
  return Math.round(media.currentTime * 1000);
}

export interface FakeWorld {
  deps: PlayerDeps;
  media: FakeMedia[];
  revoked: string[];
  stored: Map<string, string>;
  window: EventTarget;
  metadata: MediaMetadataFields[];
  actions: Map<MediaAction, () => void>;
  /** Each playing-or-paused report to the media controls, in order. */
  playbackStates: boolean[];
  offline: { value: boolean };
  hidden: { value: boolean };
  /** Answers of readOfflineAudioUrl, by call; a function lets the test hold the answer back. */
  savedUrls: (string | null | Promise<string | null>)[];
}

export function fakeWorld(): FakeWorld {
  const media: FakeMedia[] = [];
  const revoked: string[] = [];
  const stored = new Map<string, string>();
  const win = new EventTarget();
  const metadata: MediaMetadataFields[] = [];
  const actions = new Map<MediaAction, () => void>();
  const playbackStates: boolean[] = [];
  const offline = { value: false };
  const hidden = { value: false };
  const savedUrls: FakeWorld['savedUrls'] = [];
  const deps: PlayerDeps = {
    createMediaElement: () => {
      const m = new FakeMedia();
      media.push(m);
      return m;
    },
    readOfflineAudioUrl: () => Promise.resolve(savedUrls.length ? savedUrls.shift()! : null),
    revokeObjectUrl: (url) => revoked.push(url),
    isOffline: () => offline.value,
    isDocumentHidden: () => hidden.value,
    storage: () => ({
      getItem: (k: string) => stored.get(k) ?? null,
      setItem: (k: string, v: string) => void stored.set(k, v),
    }),
    window: win,
    mediaSession: {
      setMetadata: (f) => void metadata.push(f),
      setActionHandler: (a, h) => void actions.set(a, h),
      setPlaybackState: (playing) => void playbackStates.push(playing),
    },
    wordAudioBase: 'https://words.example.test',
  };
  return { deps, media, revoked, stored, window: win, metadata, actions, playbackStates, offline, hidden, savedUrls };
}

/**
 * A chapter recitation of `verses` verses, verse n starting at (n − 1) × `verseMs`, each with
 * three words of 2 s separated by 100 ms gaps.
 */
export function chapterAudio(chapterId: number, verses: number, verseMs = 10_000): ChapterAudio {
  const timestamps: VerseTiming[] = [];
  for (let n = 1; n <= verses; n++) {
    const from = (n - 1) * verseMs;
    timestamps.push({
      verse_key: `${chapterId}:${n}`,
      timestamp_from: from,
      segments: [
        [1, from, from + 2000],
        [2, from + 2100, from + 4100],
        [3, from + 4200, from + 6200],
      ],
    });
  }
  return { audio_url: `https://audio.example.test/${chapterId}.mp3`, file_size: 1, timestamps };
}

/** Lets pending promise callbacks run. */
export async function flush(): Promise<void> {
  for (let i = 0; i < 5; i++) await Promise.resolve();
}
