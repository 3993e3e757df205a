import { useLayoutEffect, useRef, useState } from 'preact/hooks';

// A long chapter is drawn in pieces: the rows of the first screen with the first frame, the
// rest in short tasks after it, each sized to stay well under a frame so scrolling and input
// keep going meanwhile. A jump to a row not drawn yet draws the rest at once and then runs.

/** Script time one piece may take; style and layout of the piece come on top. */
const PIECE_BUDGET_MS = 12;
const MAX_PIECE = 64;

/** What a stream knows of a key: drawn already, drawing it now for a waiting ask, or not its own. */
type Answer = 'drawn' | 'pending' | 'unknown';
type Reveal = (key: string, then: () => void) => Answer;
const streams = new Set<Reveal>();

/**
 * How long an ask for a key no stream holds waits for one that does. A jump usually asks just
 * before the reader has the new chapter's rows, and on a busy machine that can take a while.
 */
export const AWAIT_STREAM_MS = 10_000;

// One ask at most waits for its stream: a newer jump supersedes an older one still waiting.
let awaiting: { key: string; then: () => void; cancel: () => void } | null = null;

function settleAwaiting(reveal: Reveal): void {
  if (!awaiting) return;
  const { key, then, cancel } = awaiting;
  const answer = reveal(key, then);
  if (answer === 'unknown') return;
  cancel();
  awaiting = null;
  if (answer === 'drawn') then();
}

/**
 * Runs `then` once the element for `key` is in the page: at once when a stream has drawn it,
 * right after the stream holding it has drawn it, and when no stream holds it yet, as soon as
 * one does or after AWAIT_STREAM_MS (the key may belong to no stream at all).
 */
export function whenDrawn(key: string, then: () => void): void {
  awaiting?.cancel();
  awaiting = null;
  let answer: Answer = 'unknown';
  for (const reveal of streams) {
    answer = reveal(key, then);
    if (answer !== 'unknown') break;
  }
  if (answer === 'drawn') then();
  if (answer !== 'unknown') return;
  const timer = setTimeout(() => {
    awaiting = null;
    then();
  }, AWAIT_STREAM_MS);
  awaiting = { key, then, cancel: () => clearTimeout(timer) };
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
export function useProgressiveCount(total: number, first: number, resetKey: unknown, indexOf: (key: string) => number): number {
  const [state, setState] = useState({ resetKey, count: Math.min(total, first) });
  // A new list draws its first screen in the same render instead of waiting a task.
  const count = state.resetKey === resetKey ? Math.min(state.count, total) : Math.min(total, first);
  if (state.resetKey !== resetKey) setState({ resetKey, count });

  const pieceStart = useRef(0);
  const pieceSize = useRef(first);
  const pending = useRef<{ index: number; then: () => void }[]>([]);
  const latest = useRef({ count, total, indexOf });
  latest.current = { count, total, indexOf };

  const reveal = useRef<Reveal>((key, then) => {
    const { count: drawn, total: all, indexOf: find } = latest.current;
    const index = find(key);
    if (index < 0) return 'unknown';
    if (index < drawn) return 'drawn';
    pending.current.push({ index, then });
    setState((s) => ({ ...s, count: all }));
    return 'pending';
  }).current;

  // Registered with the commit that first draws the stream, so a jump right after finds it.
  useLayoutEffect(() => {
    streams.add(reveal);
    return () => void streams.delete(reveal);
  }, [reveal]);

  // After each commit: settle waiting jumps, size the next piece from this one's cost, queue it.
  useLayoutEffect(() => {
    settleAwaiting(reveal);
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
  }, [count, total, resetKey, reveal]);

  return count;
}
