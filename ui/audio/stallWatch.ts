// Notices a recitation that plays but no longer moves: the window's engine sometimes stops
// reading a file after its first bytes and waits for data that never comes, with the element
// still playing. Loading the file again at the same place starts it; a slow network is told
// apart by the data that keeps arriving, so it is never reloaded.

/** How long playback may stand still, with no data arriving, before the file is loaded again. */
export const STALL_MS = 4000;

/** Below this ready state the element has not the data to play on (HAVE_FUTURE_DATA). */
const HAVE_FUTURE_DATA = 3;

export interface WatchedMedia {
  readonly currentTime: number;
  readonly paused: boolean;
  readonly readyState?: number;
  addEventListener(type: string, listener: () => void): void;
}

export class StallWatch {
  private lastTime = -1;
  private stillSince = 0;

  constructor(
    private readonly media: WatchedMedia,
    private readonly onStall: () => void,
  ) {
    // Data arriving is progress too, whatever the position does.
    media.addEventListener('progress', () => this.reset());
    media.addEventListener('play', () => this.reset());
  }

  /** Called while playing, with the time of the call in ms. */
  tick(nowMs: number): void {
    const m = this.media;
    if (m.paused || m.currentTime !== this.lastTime || (m.readyState ?? HAVE_FUTURE_DATA) >= HAVE_FUTURE_DATA) {
      this.lastTime = m.currentTime;
      this.stillSince = nowMs;
      return;
    }
    if (nowMs - this.stillSince < STALL_MS) return;
    // Once per stretch: the reload itself gets the same time to show progress.
    this.stillSince = nowMs;
    this.onStall();
  }

  private reset(): void {
    this.lastTime = -1;
    this.stillSince = 0;
  }
}
