import { ActiveMarks } from './activeMarks';
import { writePlaybackSession } from './playbackSession';
import { activeWordAt, findTimestampAt, verseNumberOf } from './timing';
import { VerseGapTimers } from './verseGapTimers';
import { StallWatch } from './stallWatch';
import {
  initialPlaybackState,
  type ChapterAudio,
  type MediaAction,
  type PlaybackSession,
  type PlaybackState,
  type PlayerDeps,
  type PlayerMediaElement,
  type VerseTiming,
} from './types';

/** Period of the timer that maps the play position to verse and word. */
export const SYNC_PERIOD_MS = 66;
/** One listened minute is reported per this much uninterrupted playback. */
export const LISTEN_MINUTE_MS = 60_000;
/** Countdown step of the sleep timer. */
export const SLEEP_STEP_MS = 1000;
/** Minimum spacing of unforced session saves. */
export const SESSION_SAVE_THROTTLE_MS = 1000;
/** A resumed position is placed at least this far before the end, so it does not resume into silence. */
export const RESUME_END_GUARD_MS = 250;
/** Album shown by the system media controls. */
export const MEDIA_ALBUM = 'Mirāq Quran';
/** The app's icon as the media controls' artwork; the site serves it at its root. */
export const MEDIA_ARTWORK = [{ src: '/apple-touch-icon.png', sizes: '256x256', type: 'image/png' }] as const;

export const OFFLINE_AUDIO_MISSING = 'Offline audio file missing; please re-download while online';

export type PlaybackListener = (state: PlaybackState) => void;

export interface PlayerCallbacks {
  onMinuteListened?: () => void;
  onAutoScroll?: (element: Element) => void;
  onError?: (message: string) => void;
}

const noop = () => undefined;

function failureName(err: unknown): string {
  const name = (err as { name?: unknown } | null)?.name;
  return typeof name === 'string' && name ? name : 'PlaybackError';
}

/**
 * Plays one chapter's recitation and follows it verse by verse and word by word. One instance
 * lives for the whole run; views hold its published state and call its operations.
 */
export class RecitationPlayer {
  private state: PlaybackState = { ...initialPlaybackState };
  readonly audio: PlayerMediaElement;
  readonly wordAudio: PlayerMediaElement;
  private readonly stall: StallWatch;
  private timestamps: VerseTiming[] = [];
  private verseIndex = new Map<string, number>();
  private readonly listeners = new Set<PlaybackListener>();
  /** Registered verse and word elements and the keys marked on them. */
  readonly marks = new ActiveMarks();
  private syncIntervalId: ReturnType<typeof setInterval> | null = null;
  private listenTickerId: ReturnType<typeof setInterval> | null = null;
  private sleepIntervalId: ReturnType<typeof setInterval> | null = null;
  private currentObjectUrl: string | null = null;
  private loadToken = 0;
  /** Bumped whenever the player gives the element a new source, so a stale start failure can tell. */
  private sourceGeneration = 0;
  private hasSource = false;
  /** The chapter and reciter whose file the element holds and can play, or null. */
  private loaded: { chapterId: number; reciterId: number } | null = null;
  private fallbackAudioUrl: string | null = null;
  private repeatCompleted = 0;
  private lastRepeatVerseKey: string | null = null;
  private pendingSeekMs = 0;
  /** Chapter title and reciter of the loaded file, for the media controls. */
  private mediaTitle: string | null = null;
  private mediaArtist = '';
  private reportedPlaying = false;
  private lastSavedAt = Number.NEGATIVE_INFINITY;
  /** Set while the range loop jumps back, so a range whose start maps past its end cannot recurse. */
  private rangeJumping = false;
  /** The active verse has no element of its own (a page layout): the view follows its words. */
  private followWords = false;
  /** Rounds of the range heard since it was set or last finished. */
  private rangeRoundsDone = 0;
  /** The pause after each verse; playback counts as going on while it runs. */
  private readonly gaps = new VerseGapTimers(
    {
      mediaMs: () => this.audio.currentTime * 1000,
      isPaused: () => this.audio.paused,
      rate: () => this.state.playbackRate,
      holdAt: (ms) => {
        this.audio.pause();
        this.audio.currentTime = ms / 1000;
        this.state.currentTimeMs = ms;
        this.publish();
      },
      resume: () => this.startQuietly(this.audio.play()),
    },
    SYNC_PERIOD_MS * 2,
    SYNC_PERIOD_MS * 2,
  );
  private onMinuteListened: () => void = noop;
  private onAutoScroll: (element: Element) => void = noop;
  private onError: (message: string) => void = noop;

  constructor(private readonly deps: PlayerDeps) {
    this.audio = deps.createMediaElement();
    this.audio.preload = 'metadata';
    this.stall = new StallWatch(this.audio, () => this.reloadInPlace());
    this.wordAudio = deps.createMediaElement();
    this.wordAudio.preload = 'auto';
    this.attachEvents();
    deps.window?.addEventListener('pagehide', () => this.persistSession(true));
    deps.window?.addEventListener('beforeunload', () => this.persistSession(true));
  }

  // ---- published state -------------------------------------------------------------------

  subscribe(listener: PlaybackListener): () => void {
    this.listeners.add(listener);
    listener({ ...this.state });
    return () => {
      this.listeners.delete(listener);
    };
  }

  getSnapshot(): PlaybackState {
    return { ...this.state };
  }

  private publish(): void {
    if (this.state.isPlaying !== this.reportedPlaying) {
      this.reportedPlaying = this.state.isPlaying;
      this.deps.mediaSession?.setPlaybackState?.(this.state.isPlaying);
    }
    for (const listener of [...this.listeners]) listener({ ...this.state });
  }

  setCallbacks(callbacks: PlayerCallbacks): void {
    this.onMinuteListened = callbacks.onMinuteListened ?? noop;
    this.onAutoScroll = callbacks.onAutoScroll ?? noop;
    this.onError = callbacks.onError ?? noop;
  }

  // ---- session ---------------------------------------------------------------------------

  hydrateSession(session: PlaybackSession): void {
    this.state.chapterId = session.chapterId;
    this.state.reciterId = session.reciterId;
    this.state.currentTimeMs = session.currentTimeMs;
    this.state.durationMs = session.durationMs;
    this.state.activeVerseKey = session.activeVerseKey;
    this.pendingSeekMs = session.currentTimeMs;
    this.publish();
  }

  persistSession(force = false): void {
    if (!this.deps.window || !this.hasSource) return;
    const now = Date.now();
    if (!force && now - this.lastSavedAt < SESSION_SAVE_THROTTLE_MS) return;
    this.lastSavedAt = now;
    const s = this.state;
    writePlaybackSession(this.deps.storage(), {
      chapterId: s.chapterId,
      reciterId: s.reciterId,
      currentTimeMs: Math.floor(s.currentTimeMs),
      durationMs: Math.floor(s.durationMs),
      activeVerseKey: s.activeVerseKey,
    });
  }

  // ---- loading ---------------------------------------------------------------------------

  /** Inside a user's click, lets the engine unlock the element before the first real load. */
  prime(): void {
    if (!this.hasSource) this.audio.load();
  }

  async loadChapter(
    chapterId: number,
    reciterId: number,
    audioData: ChapterAudio | null | undefined,
    title: string,
    artist: string,
    autoplay = false,
    startMs = 0,
  ): Promise<void> {
    const token = ++this.loadToken;
    const s = this.state;
    if (this.gaps.cancel()) s.isPlaying = false;
    this.fallbackAudioUrl = audioData?.audio_url || null;
    s.isLoading = true;
    // A range names verses of the chapter it was set for.
    if (s.chapterId !== chapterId) this.setRangeLoop(null, null);
    s.chapterId = chapterId;
    s.reciterId = reciterId;
    // The new file's length is unknown until its metadata arrive; a stale length would make
    // the shell treat the old file as this chapter's.
    s.durationMs = 0;
    s.currentTimeMs = startMs > 0 ? startMs : 0;
    this.setTimestamps(audioData?.timestamps ?? []);
    if (s.activeVerseKey !== null && !s.activeVerseKey.startsWith(`${chapterId}:`)) this.clearMarks();
    this.repeatCompleted = 0;
    this.lastRepeatVerseKey = null;
    this.pendingSeekMs = startMs > 0 ? startMs : 0;
    this.loaded = null;
    this.publish();
    this.releaseObjectUrl();

    const savedUrl = await this.deps.readOfflineAudioUrl(reciterId, chapterId).catch(() => null);
    if (token !== this.loadToken) {
      if (savedUrl) this.deps.revokeObjectUrl(savedUrl);
      return;
    }

    if (savedUrl) {
      this.currentObjectUrl = savedUrl;
      s.isOfflineSource = true;
      this.setSource(savedUrl);
    } else if (this.deps.isOffline() || !this.fallbackAudioUrl) {
      // Without a file to play the element keeps its source; only the state says why.
      s.isLoading = false;
      s.isOfflineSource = false;
      this.publish();
      if (autoplay) {
        this.onError(this.fallbackAudioUrl ? OFFLINE_AUDIO_MISSING : 'Unable to start audio playback (PlaybackError)');
      }
      return;
    } else {
      s.isOfflineSource = false;
      this.setSource(this.fallbackAudioUrl);
    }
    this.loaded = { chapterId, reciterId };
    this.applyRate();
    this.audio.load();
    this.updateMediaSession(title, artist);

    if (!autoplay) {
      s.isLoading = false;
      this.publish();
      return;
    }
    await this.startAfterLoad(token);
  }

  private async startAfterLoad(token: number): Promise<void> {
    const generation = this.sourceGeneration;
    let firstFailure: unknown;
    try {
      await this.audio.play();
      return;
    } catch (err) {
      firstFailure = err;
    }
    // A newer load, or the error handler's switch to the network file, owns the element now.
    if (token !== this.loadToken || generation !== this.sourceGeneration) return;
    let lastFailure = firstFailure;
    // An interrupted start says nothing about the saved file; retrying would undo the user's pause.
    const interrupted = failureName(firstFailure) === 'AbortError';
    if (!interrupted && this.currentObjectUrl !== null && this.fallbackAudioUrl && !this.deps.isOffline()) {
      this.switchToNetwork();
      const retryGeneration = this.sourceGeneration;
      try {
        await this.audio.play();
        return;
      } catch (err) {
        if (token !== this.loadToken || retryGeneration !== this.sourceGeneration) return;
        lastFailure = err;
      }
    }
    this.state.isLoading = false;
    this.publish();
    // An interrupted start (a pause or a newer load) is not a failure worth telling.
    if (interrupted || failureName(lastFailure) === 'AbortError') return;
    this.onError(`Unable to start audio playback (${failureName(lastFailure)})`);
  }

  /**
   * Whether the element holds this chapter and reciter's file, so playing it needs no load. The
   * file's length does not tell: some engines learn it only well after playback has started.
   */
  holdsRecording(chapterId: number, reciterId: number): boolean {
    return this.loaded !== null && this.loaded.chapterId === chapterId && this.loaded.reciterId === reciterId;
  }

  private setTimestamps(list: VerseTiming[]): void {
    this.timestamps = list;
    this.verseIndex = new Map();
    list.forEach((t, i) => {
      if (!this.verseIndex.has(t.verse_key)) this.verseIndex.set(t.verse_key, i);
    });
  }

  private setSource(url: string): void {
    this.sourceGeneration += 1;
    this.hasSource = true;
    this.audio.src = url;
  }

  private releaseObjectUrl(): void {
    if (this.currentObjectUrl) this.deps.revokeObjectUrl(this.currentObjectUrl);
    this.currentObjectUrl = null;
  }

  /** Replaces a failing saved file by the network file (the caller checked one exists). */
  private switchToNetwork(): void {
    this.releaseObjectUrl();
    this.state.isOfflineSource = false;
    this.setSource(this.fallbackAudioUrl as string);
    this.audio.load();
    this.publish();
  }

  // ---- element events --------------------------------------------------------------------

  private attachEvents(): void {
    const a = this.audio;
    a.addEventListener('loadedmetadata', () => this.handleLoadedMetadata());
    // An MP3 without a length header gets its duration only after the metadata, once the
    // engine has scanned enough of the file.
    a.addEventListener('durationchange', () => this.readDuration());
    a.addEventListener('play', () => this.handlePlay());
    a.addEventListener('pause', () => this.handlePause());
    a.addEventListener('ended', () => this.handleEnded());
    a.addEventListener('timeupdate', () => {
      if (this.state.durationMs === 0) this.readDuration();
      this.syncAtTime(a.currentTime * 1000);
    });
    a.addEventListener('error', () => this.handleError());
  }

  /** Takes a newly known length into the state; answers whether it changed. */
  private readDuration(): boolean {
    const d = this.audio.duration;
    const ms = Number.isFinite(d) && d > 0 ? d * 1000 : 0;
    if (ms === this.state.durationMs) return false;
    this.state.durationMs = ms;
    this.publish();
    return true;
  }

  private handleLoadedMetadata(): void {
    const d = this.audio.duration;
    this.state.durationMs = Number.isFinite(d) && d > 0 ? d * 1000 : 0;
    if (this.pendingSeekMs > 0) {
      // Kept short of the end when the length is known; an engine that reports no length for a
      // stream would otherwise have every resume clamped to the start.
      const target =
        this.state.durationMs > 0
          ? Math.min(this.pendingSeekMs, Math.max(0, this.state.durationMs - RESUME_END_GUARD_MS))
          : this.pendingSeekMs;
      this.pendingSeekMs = 0;
      this.audio.currentTime = target / 1000;
      this.syncAtTime(target);
    }
    this.state.isLoading = false;
    this.publish();
  }

  private handlePlay(): void {
    this.gaps.cancel();
    this.state.isPlaying = true;
    this.state.isLoading = false;
    this.syncIntervalId ??= setInterval(() => this.syncTick(), SYNC_PERIOD_MS);
    this.listenTickerId ??= setInterval(() => {
      if (!this.audio.paused) this.onMinuteListened();
    }, LISTEN_MINUTE_MS);
    this.publish();
  }

  private stopTimers(): void {
    if (this.syncIntervalId !== null) clearInterval(this.syncIntervalId);
    if (this.listenTickerId !== null) clearInterval(this.listenTickerId);
    this.syncIntervalId = null;
    this.listenTickerId = null;
  }

  private handlePause(): void {
    this.gaps.clearBoundary();
    // The pause between verses is part of playing: the controls still offer to pause.
    this.state.isPlaying = this.gaps.isWaiting;
    this.stopTimers();
    this.persistSession(true);
    this.publish();
  }

  private handleEnded(): void {
    this.gaps.clearBoundary();
    this.state.isPlaying = false;
    this.stopTimers();
    const start = this.state.rangeStartVerse;
    if (this.hasRange() && start !== null && this.timestampOfVerseNumber(start)) {
      // A range that ends with the last verse still owes that verse its repetitions.
      const held = this.lastRepeatVerseKey;
      if (held !== null && this.repeatOwed(held)) {
        this.repeatCompleted += 1;
        this.resumeAt(held);
        return;
      }
      this.forgetRepeatVerse();
      this.completeRangeRound();
      return;
    }
    // Starting again plays the file from its beginning; the last verse's repetition is over.
    this.forgetRepeatVerse();
    this.persistSession(true);
    this.publish();
  }

  private forgetRepeatVerse(): void {
    this.repeatCompleted = 0;
    this.lastRepeatVerseKey = null;
  }

  private handleError(): void {
    // Only a saved file still in use falls back: during a load's lookup the old URL is already gone.
    if (this.currentObjectUrl !== null && this.fallbackAudioUrl && !this.deps.isOffline()) {
      const token = this.loadToken;
      this.switchToNetwork();
      const generation = this.sourceGeneration;
      this.audio.play().catch(() => {
        if (token !== this.loadToken || generation !== this.sourceGeneration) return;
        this.state.isLoading = false;
        this.state.isPlaying = false;
        this.publish();
      });
      return;
    }
    // A file that failed cannot be played again without a new load.
    this.loaded = null;
    this.state.isLoading = false;
    this.state.isPlaying = false;
    this.publish();
  }

  private syncTick(): void {
    if (this.audio.paused || this.deps.isDocumentHidden()) return;
    this.stall.tick(Date.now());
    this.syncAtTime(this.audio.currentTime * 1000);
  }

  /** Loads the file again where it stands and plays on: the engine stopped reading it. */
  private reloadInPlace(): void {
    if (!this.hasSource) return;
    this.pendingSeekMs = this.audio.currentTime * 1000;
    this.applyRate();
    this.audio.load();
    this.startQuietly(this.audio.play());
  }

  // ---- playback control ------------------------------------------------------------------

  async togglePlay(): Promise<void> {
    if (!this.hasSource) return;
    if (this.gaps.isWaiting) this.pause();
    else if (this.audio.paused) await this.audio.play();
    else this.audio.pause();
  }

  /** Pauses playback, also while it waits between verses. */
  pause(): void {
    if (this.gaps.cancel()) {
      this.state.isPlaying = false;
      this.persistSession(true);
      this.publish();
      return;
    }
    this.audio.pause();
  }

  seekMs(positionMs: number): void {
    if (!Number.isFinite(positionMs)) return;
    // A seek during the pause between verses plays on from the new place at once.
    if (this.gaps.cancel()) this.startQuietly(this.audio.play());
    this.gaps.clearBoundary();
    this.pendingSeekMs = 0;
    // The user chose the place: a verse held for repetition must not pull the position back.
    this.forgetRepeatVerse();
    const target = Math.max(0, positionMs);
    this.audio.currentTime = target / 1000;
    this.syncAtTime(target);
    this.persistSession(true);
  }

  /** Moves to a verse; with `play`, the answer carries the start's failure like `togglePlay`. */
  seekToVerseKey(verseKey: string, play = false): Promise<void> {
    const index = this.verseIndex.get(verseKey);
    if (index === undefined) return Promise.resolve();
    const entry = this.timestamps[index];
    const wasWaiting = this.gaps.cancel();
    this.gaps.clearBoundary();
    this.repeatCompleted = 0;
    this.lastRepeatVerseKey = verseKey;
    this.pendingSeekMs = 0;
    this.audio.currentTime = entry.timestamp_from / 1000;
    this.syncAtTime(entry.timestamp_from);
    this.persistSession(true);
    return play || wasWaiting ? this.audio.play() : Promise.resolve();
  }

  seekToVerseNumber(verseNumber: number, play = false): Promise<void> {
    return this.seekToVerseKey(`${this.state.chapterId}:${verseNumber}`, play);
  }

  stepVerse(delta: number): void {
    const count = this.timestamps.length;
    if (count === 0) return;
    const key = this.state.activeVerseKey;
    const current = key === null ? 0 : (this.verseIndex.get(key) ?? 0);
    const target = Math.min(count - 1, Math.max(0, current + delta));
    this.startQuietly(this.seekToVerseKey(this.timestamps[target].verse_key, this.state.isPlaying));
  }

  /** Starts the player initiated itself; their failures leave the player paused. */
  private startQuietly(start: Promise<void>): void {
    start.catch(noop);
  }

  setRepeatAyahCount(count: number): void {
    this.state.repeatAyahCount = count;
    this.repeatCompleted = 0;
    this.publish();
  }

  /** Loops the verses from `startVerse` to `endVerse`; `rounds` 0 loops without end. */
  setRangeLoop(startVerse: number | null, endVerse: number | null, rounds = 0): void {
    this.state.rangeStartVerse = startVerse;
    this.state.rangeEndVerse = endVerse;
    this.state.rangeRepeatCount = Number.isInteger(rounds) && rounds > 0 ? rounds : 0;
    this.rangeRoundsDone = 0;
    this.publish();
  }

  /**
   * One round of the range is over: it starts again, or after its last round playback stops
   * with the marks left on the range's last verse.
   */
  private completeRangeRound(): void {
    const s = this.state;
    this.rangeRoundsDone += 1;
    if (s.rangeRepeatCount > 0 && this.rangeRoundsDone >= s.rangeRepeatCount) {
      this.rangeRoundsDone = 0;
      this.audio.pause();
      // Held just inside the range's last verse, which stays marked whatever the engine reports.
      const after = this.timestampOfVerseNumber((s.rangeEndVerse as number) + 1);
      if (after) {
        const hold = after.timestamp_from - 1;
        this.audio.currentTime = hold / 1000;
        s.currentTimeMs = hold;
      }
      this.persistSession(true);
      this.publish();
      return;
    }
    this.rangeJumping = true;
    try {
      this.startQuietly(this.seekToVerseNumber(s.rangeStartVerse as number, true));
    } finally {
      this.rangeJumping = false;
    }
  }

  /** Whether the verse under repetition is to be heard again. */
  private repeatOwed(verseKey: string): boolean {
    const count = this.state.repeatAyahCount;
    if (count === 1 || !this.verseIndex.has(verseKey)) return false;
    return count === 0 || this.repeatCompleted + 1 < count;
  }

  private resumeAt(verseKey: string): void {
    const entry = this.timestamps[this.verseIndex.get(verseKey) as number];
    this.audio.currentTime = entry.timestamp_from / 1000;
    this.startQuietly(this.audio.play());
  }

  /** Sets the pause after each verse and each repetition: 0 off, 1–10 s, or −1 as long as the verse. */
  setVerseGap(setting: number): void {
    this.gaps.set(setting);
  }

  /** While playing near the end of a verse, sets a timer to begin the pause right at its end. */
  private scheduleGap(entry: VerseTiming, t: number): void {
    const index = this.verseIndex.get(entry.verse_key);
    const next = index === undefined ? undefined : this.timestamps[index + 1];
    this.gaps.schedule(entry.timestamp_from, next?.timestamp_from, t);
  }

  /** Sets the recitation speed; a speed outside 0.5–2 plays at the reciter's own pace. */
  setPlaybackRate(rate: number): void {
    this.state.playbackRate = Number.isFinite(rate) && rate >= 0.5 && rate <= 2 ? rate : 1;
    this.applyRate();
    this.publish();
  }

  private applyRate(): void {
    const rate = this.state.playbackRate;
    this.audio.preservesPitch = true;
    this.audio.defaultPlaybackRate = rate;
    this.audio.playbackRate = rate;
  }

  private hasRange(): boolean {
    return this.state.rangeStartVerse !== null && this.state.rangeEndVerse !== null;
  }

  private timestampOfVerseNumber(n: number): VerseTiming | undefined {
    const index = this.verseIndex.get(`${this.state.chapterId}:${n}`);
    return index === undefined ? undefined : this.timestamps[index];
  }

  setSleepTimer(minutes: number | null | undefined): void {
    if (this.sleepIntervalId !== null) clearInterval(this.sleepIntervalId);
    this.sleepIntervalId = null;
    if (!minutes || minutes <= 0 || !Number.isFinite(minutes)) {
      this.state.sleepRemainingSec = null;
      this.publish();
      return;
    }
    this.state.sleepRemainingSec = Math.round(minutes * 60);
    this.publish();
    this.sleepIntervalId = setInterval(() => {
      const left = this.state.sleepRemainingSec ?? 0;
      if (left <= 1) {
        this.pause();
        this.setSleepTimer(null);
      } else {
        this.state.sleepRemainingSec = left - 1;
        this.publish();
      }
    }, SLEEP_STEP_MS);
  }

  playWordClip(url: string | null | undefined): void {
    if (!url) return;
    const src = url.startsWith('http') ? url : `${this.deps.wordAudioBase.replace(/\/+$/, '')}/${url.replace(/^\/+/, '')}`;
    this.wordAudio.src = src;
    this.startQuietly(this.wordAudio.play());
  }

  // ---- marking on screen -----------------------------------------------------------------

  registerVerseNode(verseKey: string, element: Element | null): void {
    this.marks.registerVerse(verseKey, element);
  }

  registerWordNode(wordKey: string, element: Element | null): void {
    this.marks.registerWord(wordKey, element);
  }

  private clearMarks(): void {
    this.marks.clear();
    this.state.activeVerseKey = null;
    this.state.activeWordKey = null;
  }

  // ---- synchronisation -------------------------------------------------------------------

  findTimestampAt(positionMs: number): VerseTiming | null {
    return findTimestampAt(this.timestamps, positionMs);
  }

  syncAtTime(t: number): void {
    const s = this.state;
    s.currentTimeMs = t;
    const entry = findTimestampAt(this.timestamps, t);
    if (entry && !this.audio.paused) {
      // Repetitions come first, so the range's last verse is heard as often as the others.
      if (s.repeatAyahCount !== 1) {
        const held = this.lastRepeatVerseKey;
        if (held !== null && held !== entry.verse_key) {
          if (this.repeatOwed(held)) {
            this.repeatCompleted += 1;
            this.audio.currentTime = this.timestamps[this.verseIndex.get(held) as number].timestamp_from / 1000;
            return;
          }
          this.repeatCompleted = 0;
        }
        this.lastRepeatVerseKey = entry.verse_key;
      }
      if (this.hasRange() && !this.rangeJumping && verseNumberOf(entry.verse_key) > (s.rangeEndVerse as number)) {
        this.completeRangeRound();
        return;
      }
      this.scheduleGap(entry, t);
    }

    const verseKey = entry ? entry.verse_key : null;
    const wordKey = entry ? activeWordAt(entry, t) : null;
    let changed = false;
    if (verseKey !== this.marks.currentVerseDomKey) {
      s.activeVerseKey = verseKey;
      this.setMediaMetadata(verseKey);
      const el = this.marks.markVerse(verseKey);
      if (el) this.onAutoScroll(el);
      this.followWords = el === undefined;
      changed = true;
    }
    if (wordKey !== this.marks.currentWordDomKey) {
      s.activeWordKey = wordKey;
      const wordEl = this.marks.markWord(wordKey);
      if (wordEl && this.followWords) this.onAutoScroll(wordEl);
      changed = true;
    }
    if (s.isPlaying) this.persistSession(false);
    if (changed || Math.floor(t / 500) !== Math.floor((t - 50) / 500)) this.publish();
  }

  // ---- system media controls -------------------------------------------------------------

  updateMediaSession(title: string, artist: string): void {
    const session = this.deps.mediaSession;
    if (!session) return;
    const actions: [MediaAction, () => void][] = [
      [
        'play',
        () => {
          this.gaps.cancel();
          this.startQuietly(this.audio.play());
        },
      ],
      ['pause', () => this.pause()],
      ['previoustrack', () => this.stepVerse(-1)],
      ['nexttrack', () => this.stepVerse(1)],
    ];
    this.mediaTitle = title;
    this.mediaArtist = artist;
    this.setMediaMetadata(null);
    for (const [action, handler] of actions) {
      try {
        session.setActionHandler(action, handler);
      } catch {
        // Engines that lack an action throw for it; the others still work.
      }
    }
  }

  /** The title names the verse that plays, so the desktop's controls show where the recitation is. */
  private setMediaMetadata(verseKey: string | null): void {
    const session = this.deps.mediaSession;
    if (!session || this.mediaTitle === null) return;
    const title = verseKey ? `${this.mediaTitle} ${verseKey}` : this.mediaTitle;
    try {
      session.setMetadata({
        title,
        artist: this.mediaArtist,
        album: MEDIA_ALBUM,
        artwork: MEDIA_ARTWORK,
        chapterId: this.state.chapterId,
        verseKey,
      });
    } catch {
      /* metadata are a courtesy to the system controls */
    }
  }
}
