import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';

// A long chapter is drawn in pieces: the rows of the first screen with the first frame, the
// rest in short tasks after it, each sized to stay well under a frame so scrolling and input
// keep going meanwhile. A jump to a row not drawn yet draws the rest at once and then runs.

/** Script time one piece may take; style and layout of the piece come on top. */
const PIECE_BUDGET_MS = 12;
const MAX_PIECE = 64;

type Reveal = (key: string, then: () => void) => boolean;
const streams = new Set<Reveal>();

/**
 * Runs `then` once the element for `key` is in the page: at once when no drawing stream holds
 * the key (it is drawn already, or belongs to no stream), else right after the stream holding
 * it has drawn it.
 */
export function whenDrawn(key: string, then: () => void): void {
  for (const reveal of streams) if (reveal(key, then)) return;
  then();
}

function nextTask(run: () => void): () => void {
  // A message task runs without the nested-timer clamp, after any frame that is due.
  if (typeof MessageChannel === 'function') {
    const channel = new MessageChannel();
    let live = true;
    channel.port1.onmessage = () => live && run();
    channel.port2.postMessage(null);
    return () => {
      live = false;
      channel.port1.close();
    };
  }
  const id = setTimeout(run, 0);
  return () => clearTimeout(id);
}

/**
 * How many of `total` items to draw now. Starts at `first` and grows until it reaches `total`;
 * starts over when `resetKey` changes. `indexOf` answers an item's index for a key, or -1.
 */
export function useProgressiveCount(
  total: number,
  first: number,
  resetKey: unknown,
  indexOf: (key: string) => number,
): number {
  const [state, setState] = useState({ resetKey, count: Math.min(total, first) });
  // A new list draws its first screen in the same render instead of waiting a task.
  const count = state.resetKey === resetKey ? Math.min(state.count, total) : Math.min(total, first);
  if (state.resetKey !== resetKey) setState({ resetKey, count });

  const pieceStart = useRef(0);
  const pieceSize = useRef(first);
  const pending = useRef<{ index: number; then: () => void }[]>([]);
  const latest = useRef({ count, total, indexOf });
  latest.current = { count, total, indexOf };

  useEffect(() => {
    const reveal: Reveal = (key, then) => {
      const { count: drawn, total: all, indexOf: find } = latest.current;
      const index = find(key);
      if (index < 0 || index < drawn) return false;
      pending.current.push({ index, then });
      setState((s) => ({ ...s, count: all }));
      return true;
    };
    streams.add(reveal);
    return () => void streams.delete(reveal);
  }, []);

  // After each commit: settle waiting jumps, size the next piece from this one's cost, queue it.
  useLayoutEffect(() => {
    const waiting = pending.current.filter((p) => p.index < count);
    pending.current = pending.current.filter((p) => p.index >= count);
    for (const p of waiting) p.then();
    if (count >= total) return;
    if (pieceStart.current > 0) {
      const perItem = (performance.now() - pieceStart.current) / Math.max(1, pieceSize.current);
      pieceSize.current = Math.max(1, Math.min(MAX_PIECE, Math.floor(PIECE_BUDGET_MS / Math.max(perItem, 0.01))));
    }
    return nextTask(() => {
      pieceStart.current = performance.now();
      const size = pieceSize.current;
      setState((s) => (s.resetKey === resetKey ? { ...s, count: Math.min(total, s.count + size) } : s));
    });
  }, [count, total, resetKey]);

  return count;
}
