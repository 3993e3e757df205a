import type { VerseTiming } from './types';

/** Gaps between two word segments shorter than this keep the earlier word lit. */
export const WORD_GAP_BRIDGE_MS = 250;

/**
 * The timing entry for a position: the first entry before the first verse, else the last entry
 * starting at or before it, so a gap between verses belongs to the earlier verse.
 */
export function findTimestampAt(timestamps: readonly VerseTiming[], positionMs: number): VerseTiming | null {
  const count = timestamps.length;
  if (count === 0) return null;
  if (positionMs < timestamps[0].timestamp_from) return timestamps[0];
  let lo = 0;
  let hi = count - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (timestamps[mid].timestamp_from <= positionMs) lo = mid;
    else hi = mid - 1;
  }
  return timestamps[lo];
}

/** Verse number of a verse key (the part after the colon); NaN when there is none. */
export function verseNumberOf(verseKey: string): number {
  const colon = verseKey.indexOf(':');
  return colon < 0 ? Number.NaN : Number(verseKey.slice(colon + 1));
}

function isSegment(s: unknown): s is [number, number, number] {
  return Array.isArray(s) && s.length >= 3;
}

/** Word key lit at a position within a verse's entry, or null (before, after, or in a long gap). */
export function activeWordAt(entry: VerseTiming, positionMs: number): string | null {
  const segments = entry.segments;
  if (!segments || segments.length === 0) return null;
  for (let i = 0; i < segments.length; i++) {
    const s = segments[i];
    if (!isSegment(s)) continue;
    const [position, start, end] = s;
    if (start <= positionMs && positionMs <= end) return `${entry.verse_key}:${position}`;
    const f = segments[i + 1];
    if (isSegment(f) && end < positionMs && positionMs < f[1] && f[1] - end < WORD_GAP_BRIDGE_MS) {
      return `${entry.verse_key}:${position}`;
    }
  }
  return null;
}
