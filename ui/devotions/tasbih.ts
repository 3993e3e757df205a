// Counting rules of the tasbih and of the adhkar entries, free of the view.

/** Chime of an ordinary tasbih tap. */
export const TAP_TONE_HZ = 440;
/** Chime of a completed cycle or a completed entry. */
export const COMPLETE_TONE_HZ = 660;
/** How long the count button's completion pulse stays on. */
export const PULSE_MS = 380;

export interface TasbihTap {
  counter: number;
  /** The new counter is a whole number of cycles (33, 66, 99 … for a target of 33). */
  isCycleEnd: boolean;
  toneHz: number;
}

/** One tap of the count button: the counter never resets by itself. */
export function tapTasbih(counter: number, target: number): TasbihTap {
  const next = counter + 1;
  const isCycleEnd = target > 0 && next % target === 0;
  return { counter: next, isCycleEnd, toneHz: isCycleEnd ? COMPLETE_TONE_HZ : TAP_TONE_HZ };
}

export interface EntryTap {
  count: number;
  isComplete: boolean;
}

/** One tap of an entry's counter, or null once the entry is complete. */
export function tapEntry(count: number, targetCount: number): EntryTap | null {
  if (count >= targetCount) return null;
  const next = count + 1;
  return { count: next, isComplete: next === targetCount };
}

/**
 * Whether a window-level Space press should count a tap: not while a modal
 * dialog is open or a form control has focus (a focused button activates
 * itself, so counting here would count twice).
 */
export function shouldCountSpace(code: string, doc: Document): boolean {
  if (code !== 'Space') return false;
  if (doc.querySelector('dialog[open]')) return false;
  const focused = doc.activeElement;
  const tag = focused?.tagName;
  return !(tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || tag === 'BUTTON');
}
