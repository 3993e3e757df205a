// The pause the player keeps after each verse, so the listener can repeat after the reciter.
import { GAP_AS_LONG_AS_VERSE } from '../appearance/settings';

export { GAP_AS_LONG_AS_VERSE, validVerseGap, verseGapChoices } from '../appearance/settings';

/**
 * How long to wait in real time after a verse of `verseMs` media time heard at `rate`; the
 * verse's own length is the time it took to hear it.
 */
export function gapLengthMs(setting: number, verseMs: number, rate: number): number {
  if (setting === GAP_AS_LONG_AS_VERSE) return Math.max(0, verseMs) / rate;
  return setting * 1000;
}
