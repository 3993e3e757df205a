// Which verse the listening stage shows, and the text it shows for it.
import { splitTranslationText } from '../content/html';
import type { VerseRecord } from '../content/types';

/** The ambient presets in the order of the stage's buttons, with their string keys. */
export const ambientChoices = [
  { preset: 'none', labelKey: 'ambientNone' },
  { preset: 'rain', labelKey: 'ambientRain' },
  { preset: 'wind', labelKey: 'ambientWind' },
  { preset: 'night', labelKey: 'ambientNight' },
] as const;

/** The remembered key after this render: the active verse when it is one of these verses. */
export function rememberedVerseKey(previous: string | null, activeVerseKey: string | null, verses: readonly VerseRecord[]): string | null {
  if (activeVerseKey && verses.some((v) => v.verse_key === activeVerseKey)) return activeVerseKey;
  return previous;
}

export interface ShownVerse {
  verse: VerseRecord | null;
  next: VerseRecord | null;
}

/**
 * The verse to show: the active one when it belongs to these verses, else the
 * remembered one, else the first; the next verse follows it, if any.
 */
export function shownVerse(verses: readonly VerseRecord[], activeVerseKey: string | null, rememberedKey: string | null): ShownVerse {
  const isHere = (key: string | null) => key !== null && verses.some((v) => v.verse_key === key);
  const key = isHere(activeVerseKey) ? activeVerseKey : rememberedKey;
  const found = key === null ? -1 : verses.findIndex((v) => v.verse_key === key);
  const index = found < 0 ? 0 : found;
  return { verse: verses[index] ?? null, next: verses[index + 1] ?? null };
}

/** The verse's first translation as one running plain text, or null when it has none. */
export function translationLine(verse: VerseRecord): string | null {
  const first = verse.translations?.[0];
  if (!first) return null;
  const text = splitTranslationText(first.text)
    .flatMap((segment) => (segment.type === 'text' ? [segment.value] : []))
    .join(' ');
  return text === '' ? null : text;
}
