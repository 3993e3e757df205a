// Memorization mode hides a verse's words and gives them back one at a time, in reading order.
// A verse's state is one number: how many of its words, from the first, are shown.

export type RevealStep = 'next' | 'back' | 'all' | 'none';

/** How many words are shown after a step, never below 0 or above the verse's words. */
export function applyRevealStep(revealed: number, total: number, step: RevealStep): number {
  const shown = Math.min(Math.max(0, Math.trunc(revealed) || 0), total);
  switch (step) {
    case 'next':
      return Math.min(total, shown + 1);
    case 'back':
      return Math.max(0, shown - 1);
    case 'all':
      return total;
    case 'none':
      return 0;
  }
}

/**
 * The step a key asks for on a verse's line. The arrows follow the verse's own direction, not
 * the interface's: in Arabic text the next word lies to the left, so ← shows it and → hides it
 * again, in both interface languages. Enter shows the next word; End the whole verse; Home hides
 * it all.
 */
export function revealStepForKey(key: string, textIsRtl = true): RevealStep | null {
  if (key === 'Enter') return 'next';
  if (key === (textIsRtl ? 'ArrowLeft' : 'ArrowRight')) return 'next';
  if (key === (textIsRtl ? 'ArrowRight' : 'ArrowLeft')) return 'back';
  if (key === 'End') return 'all';
  if (key === 'Home') return 'none';
  return null;
}

// Vowel signs, Quranic annotation marks and the tatweel: a hint shows the letter under them.
const marks: readonly [number, number][] = [
  [0x0610, 0x061a],
  [0x0640, 0x0640],
  [0x064b, 0x065f],
  [0x0670, 0x0670],
  [0x06d6, 0x06ed],
  [0x08d3, 0x08ff],
];
const isMark = (code: number) => marks.some(([from, to]) => code >= from && code <= to);

/** The first letter of a word, without its marks, as a hint for a hidden word. */
export function firstLetterHint(word: string): string {
  for (const ch of word) {
    const code = ch.codePointAt(0) ?? 0;
    if (!isMark(code) && ch.trim() !== '') return ch;
  }
  return '';
}

/** Whether the word at `index` (0-based, end markers not counted) is still hidden. */
export const isWordHidden = (index: number, revealed: number): boolean => index >= revealed;
