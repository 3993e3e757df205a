import type { PlaybackSession } from './types';

/** Web Storage key of the saved playback position. */
export const PLAYBACK_SESSION_KEY = 'miraq:playback-session';

type Readable = Pick<Storage, 'getItem'>;

function defaultStorage(): Readable | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    // Access itself throws where storage is disabled.
    return null;
  }
}

/** The stored session, or null when it is absent, unparsable or of the wrong shape. */
export function readPlaybackSession(storage: Readable | null = defaultStorage()): PlaybackSession | null {
  try {
    const text = storage?.getItem(PLAYBACK_SESSION_KEY);
    if (!text) return null;
    const v = JSON.parse(text) as Record<string, unknown> | null;
    if (!v || typeof v !== 'object') return null;
    if (typeof v.chapterId !== 'number' || typeof v.reciterId !== 'number' || typeof v.currentTimeMs !== 'number') {
      return null;
    }
    return {
      chapterId: v.chapterId,
      reciterId: v.reciterId,
      currentTimeMs: v.currentTimeMs,
      durationMs: typeof v.durationMs === 'number' ? v.durationMs : 0,
      activeVerseKey: typeof v.activeVerseKey === 'string' ? v.activeVerseKey : null,
    };
  } catch {
    return null;
  }
}

/** Writes the session; a full or disabled storage skips the save silently. */
export function writePlaybackSession(storage: Pick<Storage, 'setItem'> | null, session: PlaybackSession): void {
  try {
    storage?.setItem(PLAYBACK_SESSION_KEY, JSON.stringify(session));
  } catch {
    /* the next save tries again */
  }
}
