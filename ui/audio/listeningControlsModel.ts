// Choices of the speed, verse and range pickers of the bar and the listening stage.
import { playbackSpeeds } from '../appearance/settings';
import type { SelectOption } from '../controls/selectFilter';
import type { StringTable } from '../i18n/strings';
import { GAP_AS_LONG_AS_VERSE, verseGapChoices } from './verseGap';

/** The most rounds a range can be given; 0 stands for without end. */
export const MAX_RANGE_ROUNDS = 100;

/** "1.5×": the speed as the pickers show it. */
export function speedLabel(rate: number): string {
  return `${rate}×`;
}

export function speedOptions(): SelectOption[] {
  return playbackSpeeds.map((rate) => ({ value: String(rate), label: speedLabel(rate) }));
}

/** One option per verse number, labelled with its verse key. */
export function verseOptions(verses: readonly { verse_key: string; verse_number: number }[]): SelectOption[] {
  return verses.map((v) => ({ value: String(v.verse_number), label: v.verse_key }));
}

/** Without end first, then 1 to 100 rounds. */
export function roundOptions(table: Pick<StringTable, 'withoutEnd'>): SelectOption[] {
  const options: SelectOption[] = [{ value: '0', label: table.withoutEnd }];
  for (let n = 1; n <= MAX_RANGE_ROUNDS; n++) options.push({ value: String(n), label: `${n}×` });
  return options;
}

/** The pause choices: off, seconds, as long as the verse, each named with the picker's title. */
export function gapOptions(table: Pick<StringTable, 'pauseBetweenVerses' | 'off' | 'pauseAsLongAsVerse'>): SelectOption[] {
  return verseGapChoices.map((gap) => {
    const choice = gap === 0 ? table.off : gap === GAP_AS_LONG_AS_VERSE ? table.pauseAsLongAsVerse : `${gap} s`;
    return { value: String(gap), label: `${table.pauseBetweenVerses}: ${choice}` };
  });
}

export interface VerseRange {
  from: number;
  to: number;
}

/** The range in reading order, whichever picker got the larger verse. */
export function orderedRange(a: number, b: number): VerseRange {
  return a <= b ? { from: a, to: b } : { from: b, to: a };
}
