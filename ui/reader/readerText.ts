import type { ArabicScript } from '../appearance/settings';
import { quotedWords } from '../content/quotedVerses';
import type { TranslationSegment, VerseRecord, WordRecord } from '../content/types';

/** The opening formula shown above a chapter's verses: verse 1:1 as the text writes it. */
export const bismillahText = quotedWords('1:1');

/** Heading word of the chapter cartouche on a chapter's first Mushaf folio. */
export const surahCartouchePrefix = 'سُورَةُ ';

const arabicIndicDigits = '٠١٢٣٤٥٦٧٨٩';

/** A verse number in Arabic-Indic digits between ornate parentheses. */
export function verseNumberOrnament(n: number): string {
  const digits = String(n).replace(/[0-9]/g, (d) => arabicIndicDigits[Number(d)]);
  return `﴿${digits}﴾`;
}

/** A word's text for the chosen script; IndoPak falls back to the Uthmani text when it has none. */
export function wordTextForScript(word: WordRecord, script: ArabicScript | string): string {
  const choices = script === 'indopak' ? [word.text_indopak, word.text_uthmani, word.text] : [word.text_uthmani, word.text];
  return choices.find((text) => typeof text === 'string' && text !== '') ?? '';
}

export function isEndMarker(word: WordRecord): boolean {
  return word.char_type_name === 'end';
}

/**
 * The script a line of words is drawn in, and so its font: IndoPak (drawn in Nastaliq) only when
 * it is chosen and every word has its IndoPak text. A line that falls back to the Uthmani text,
 * even for one word, keeps the chosen font: Nastaliq fonts lack several Uthmani marks.
 */
export function drawnScript(words: readonly WordRecord[], script: ArabicScript | string): ArabicScript {
  const lettered = words.filter((word) => !isEndMarker(word));
  const indopak = script === 'indopak' && lettered.length > 0 && lettered.every((word) => Boolean(word.text_indopak));
  return indopak ? 'indopak' : 'uthmani';
}

/** The word's tooltip: its meaning, and its transliteration in parentheses when there is one. */
export function wordTooltip(word: WordRecord): string {
  const meaning = word.translation?.text ?? '';
  const transliteration = word.transliteration?.text;
  return transliteration ? `${meaning} (${transliteration})` : meaning;
}

/** The text a verse is copied as: Arabic, then the first translation's text, then the key. */
export function verseCopyText(verse: VerseRecord, script: ArabicScript | string, split: (html: string) => TranslationSegment[]): string {
  const arabic = script === 'indopak' && verse.text_indopak ? verse.text_indopak : verse.text_uthmani;
  const first = verse.translations?.[0];
  const translation = first
    ? split(first.text)
        .flatMap((segment) => (segment.type === 'text' ? [segment.value] : []))
        .join(' ')
    : '';
  return translation ? `${arabic}\n\n${translation} (${verse.verse_key})` : `${arabic} (${verse.verse_key})`;
}
