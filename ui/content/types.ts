// Quran content records. They keep the content service's JSON field names, so a record read
// from the network, from the offline vault or from the built-in data is the same record.
// Members the service sends beyond these travel along unchanged.

/** One chapter (surah) as the chapter lists hold it. */
export interface ChapterRecord {
  id: number;
  revelation_place: 'makkah' | 'madinah';
  /** Place in the order of revelation; carried, not shown. */
  revelation_order: number;
  /** False only for chapters 1 and 9. */
  bismillah_pre: boolean;
  /** Latin transliterated name, e.g. "Al-Baqarah"; the name used in English UI. */
  name_simple: string;
  /** Transliterated name with diacritics; carried, not shown. */
  name_complex: string;
  name_arabic: string;
  verses_count: number;
  /** First and last Mushaf page, inclusive. */
  pages: [number, number];
  /** Its `name` is the chapter title shown in the list's language. */
  translated_name: { language_name: string; name: string };
}

/** One verse with its words and the translations that were asked for. */
export interface VerseRecord {
  /** Global verse id 1..6236 in Mushaf order. */
  id: number;
  verse_number: number;
  verse_key: string;
  page_number: number;
  juz_number: number;
  hizb_number: number;
  /** 1..14 on the prostration verses, null elsewhere. */
  sajdah_number: number | null;
  text_uthmani: string;
  /** May be empty; readers then fall back to `text_uthmani`. */
  text_indopak: string;
  /** The verse's words in ascending `position`, then its end marker. */
  words: WordRecord[];
  translations?: VerseTranslation[];
}

/** One word of a verse, or its end-of-verse marker. */
export interface WordRecord {
  /** Unique over the whole text but not ordered by position: a list key, never a sort key. */
  id: number;
  /** 1-based place in the verse; the end marker has the last one. */
  position: number;
  /** "word" or "end"; the service also knows other kinds. */
  char_type_name: string;
  /** For the end marker, the verse number in Arabic-Indic digits. */
  text_uthmani: string;
  /** May be empty; readers then fall back to `text_uthmani`. */
  text_indopak: string;
  /** Glyphs in the page font of `v2_page`; absent when the source has none (pages then draw as text). */
  code_v2?: string;
  v2_page?: number;
  /** Word meaning; on the end marker the verse number in parentheses, e.g. "(1)". */
  translation: { text: string | null; language_name: string };
  transliteration: { text: string | null; language_name: string };
  /** Path on the word-audio CDN or an absolute URL; null on end markers. */
  audio_url?: string | null;
  line_number?: number;
  /** Used only when `v2_page` is missing. */
  page_number?: number;
  /** Used only when the script-specific text is missing. */
  text?: string;
}

/** One translation of one verse. */
export interface VerseTranslation {
  id: number;
  /** Catalogue id of the translation resource. */
  resource_id: number;
  /** HTML fragment; footnote references are `sup` elements with a numeric `foot_note` attribute. */
  text: string;
}

/**
 * Word timing: [position, startMs, endMs], times from the file's start. Service data holds
 * shorter malformed entries too, so readers check the length before use.
 */
export type WordSegment = number[];

/** When one verse starts in a chapter recitation, with its word timings. */
export interface VerseTiming {
  verse_key: string;
  /** Milliseconds from the file's start. */
  timestamp_from: number;
  timestamp_to?: number;
  duration?: number;
  /** May be missing or empty. */
  segments?: WordSegment[];
}

/** One chapter in one recitation, as the service answers it in `audio_file`. */
export interface ChapterAudio {
  /** Absolute URL of the chapter's MP3 file. */
  audio_url: string;
  /** Bytes; the service may write it as a float. */
  file_size: number;
  /** One entry per verse in ascending `timestamp_from`; absent counts as empty. */
  timestamps?: VerseTiming[];
  id?: number;
  chapter_id?: number;
  format?: string;
}

/** One entry of the reciter catalogue; other members travel along unchanged. */
export interface ReciterRecord {
  /** The reciter id the chapter audio path takes. */
  id: number;
  name: string;
  /** Its `name` is shown as a secondary label, e.g. the recitation style. */
  style?: { name: string | null; language_name?: string } | null;
}

/** One entry of the translation catalogue. */
export interface TranslationResource {
  /** Requested in `translations`, found again as a verse translation's `resource_id`. */
  id: number;
  name: string;
  author_name: string;
  /** Lower-case English name of the language, e.g. "english". */
  language_name: string;
}

/** One entry of the tafsir catalogue. */
export interface TafsirResource {
  id: number;
  name: string;
  language_name: string;
}

/** One verse found by the service's search. */
export interface VerseSearchResult {
  verse_key: string;
  verse_id: number;
  /** The verse as an HTML fragment. */
  text: string;
  /** The first element's `text` is an HTML fragment with the matches marked. */
  translations: { text: string; resource_id?: number; name?: string; language_name?: string }[];
}

/** A stretch of a translation: plain text, or a footnote reference shown as a button. */
export type TranslationSegment = { type: 'text'; value: string } | { type: 'footnote'; id: string; label: string };
