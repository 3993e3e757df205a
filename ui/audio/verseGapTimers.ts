// The two timers of the pause between verses: one that fires right at the coming verse boundary
// (not a sync tick later) and one that runs the pause itself, during which playback counts as
// going on.
import { gapLengthMs, validVerseGap } from './verseGap';

/** What the timers ask of the player. */
export interface GapHost {
  /** The element's position, in media milliseconds. */
  mediaMs(): number;
  isPaused(): boolean;
  rate(): number;
  /** Pauses the element and holds it at `ms`, inside the finished verse. */
  holdAt(ms: number): void;
  /** Plays on after the pause. */
  resume(): void;
}

export class VerseGapTimers {
  /** Pause after each verse: 0 off, seconds, or as long as the verse. */
  private setting = 0;
  private boundaryTimerId: ReturnType<typeof setTimeout> | null = null;
  private gapTimerId: ReturnType<typeof setTimeout> | null = null;
  /** The boundary the last pause was kept at, so resuming just before it does not pause again. */
  private lastBoundaryMs: number | null = null;

  constructor(
    private readonly host: GapHost,
    /** How far ahead, in real milliseconds, a boundary timer is set at the latest. */
    private readonly leadMs: number,
    /** How far, in real milliseconds, the element may be off the boundary when it fires. */
    private readonly slackMs: number,
  ) {}

  /** The player waits between verses. */
  get isWaiting(): boolean {
    return this.gapTimerId !== null;
  }

  /** Sets the pause after each verse and each repetition: 0 off, 1–10 s, or −1 as long as the verse. */
  set(setting: number): void {
    this.setting = validVerseGap(setting);
    if (this.setting === 0) this.clearBoundary();
  }

  /**
   * While playing at `t` near the end of a verse that starts at `verseFrom` and ends at
   * `boundary` (the next verse's start; none for the last verse), sets the boundary timer.
   */
  schedule(verseFrom: number, boundary: number | undefined, t: number): void {
    if (this.setting === 0 || this.boundaryTimerId !== null || this.gapTimerId !== null) return;
    if (boundary === undefined) return;
    if (this.lastBoundaryMs === boundary && t >= boundary - 2) return;
    const waitMs = (boundary - t) / this.host.rate();
    if (waitMs > this.leadMs) return;
    this.boundaryTimerId = setTimeout(
      () => {
        this.boundaryTimerId = null;
        this.begin(verseFrom, boundary);
      },
      Math.max(0, waitMs),
    );
  }

  private begin(verseFrom: number, boundary: number): void {
    const rate = this.host.rate();
    const at = this.host.mediaMs();
    // Only where the timer was meant for: a jump meanwhile (a repetition) leaves it behind.
    if (this.host.isPaused() || Math.abs(at - boundary) > this.slackMs * rate) return;
    this.lastBoundaryMs = boundary;
    // Held just inside the finished verse, so it stays marked and resuming enters the next one.
    const hold = Math.max(verseFrom, boundary - 1);
    this.gapTimerId = setTimeout(
      () => {
        this.gapTimerId = null;
        this.host.resume();
      },
      gapLengthMs(this.setting, boundary - verseFrom, rate),
    );
    this.host.holdAt(hold);
  }

  /** Ends a pause between verses without resuming; answers whether one was running. */
  cancel(): boolean {
    if (this.gapTimerId === null) return false;
    clearTimeout(this.gapTimerId);
    this.gapTimerId = null;
    return true;
  }

  clearBoundary(): void {
    if (this.boundaryTimerId !== null) clearTimeout(this.boundaryTimerId);
    this.boundaryTimerId = null;
  }
}
