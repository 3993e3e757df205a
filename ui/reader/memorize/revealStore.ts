import { useEffect, useState } from 'preact/hooks';
import { applyRevealStep, type RevealStep } from './reveal';

/** What the reader and the stage share while memorizing: both show the same verse the same way. */
export interface RevealSnapshot {
  /** Shown words by verse key; a verse not listed shows none. */
  revealed: Readonly<Record<string, number>>;
  /** The verse played by "Listen, then reveal", until it is revealed. */
  listening: string | null;
  /** The verse last revealed in, for the keyboard shortcuts. */
  current: string | null;
}

type Listener = (snapshot: RevealSnapshot) => void;

export function createRevealStore() {
  let snapshot: RevealSnapshot = { revealed: {}, listening: null, current: null };
  const listeners = new Set<Listener>();
  const set = (next: RevealSnapshot) => {
    snapshot = next;
    for (const listener of listeners) listener(snapshot);
  };
  return {
    get: () => snapshot,
    subscribe(listener: Listener): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    step(verseKey: string, total: number, step: RevealStep): void {
      const shown = applyRevealStep(snapshot.revealed[verseKey] ?? 0, total, step);
      const listening = snapshot.listening === verseKey && shown >= total ? null : snapshot.listening;
      set({ revealed: { ...snapshot.revealed, [verseKey]: shown }, listening, current: verseKey });
    },
    /** The verse is being heard: hidden again until the user has recited it. */
    listen(verseKey: string): void {
      set({ revealed: { ...snapshot.revealed, [verseKey]: 0 }, listening: verseKey, current: verseKey });
    },
    /** Everything hidden again, as when the mode is switched on. */
    reset(): void {
      set({ revealed: {}, listening: null, current: null });
    },
  };
}

export type RevealStore = ReturnType<typeof createRevealStore>;

/** The one store of the page. */
export const revealStore = createRevealStore();

export function useRevealSnapshot(store: RevealStore = revealStore): RevealSnapshot {
  const [snapshot, setSnapshot] = useState(store.get);
  useEffect(() => {
    setSnapshot(store.get());
    return store.subscribe(setSnapshot);
  }, [store]);
  return snapshot;
}
