// Verses the interface quotes outside the reader, taken from the module the data tool writes
// beside the built-in text (tools/quran-data/quotedText.mjs lists which verses it holds).
import { quotedVerseWords } from '../data/quotedText';

/** Words `first` to `last` (positions, both included) of a quoted verse, joined by spaces. */
export function quotedWords(verseKey: string, first = 1, last?: number): string {
  const words = quotedVerseWords[verseKey];
  if (!words) throw new Error(`verse ${verseKey} is not among the quoted verses`);
  const end = last ?? words.length;
  if (!(first >= 1 && first <= end && end <= words.length)) {
    throw new Error(`verse ${verseKey} has no words ${first} to ${end}, only ${words.length}`);
  }
  return words.slice(first - 1, end).join(' ');
}
