// Checks of what the content service answers, made before anything is cached or shown: a record
// that a view would trip over makes the whole answer a failed request, so the fallbacks run
// and the bad answer is never kept.
import type { ChapterAudio, ChapterRecord, ReciterRecord, TafsirResource, TranslationResource, VerseRecord } from './types';

type Loose = Record<string, unknown>;

const isRecord = (v: unknown): v is Loose => typeof v === 'object' && v !== null && !Array.isArray(v);
const isNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isText = (v: unknown): v is string => typeof v === 'string';
const optional = (check: (v: unknown) => boolean) => (v: unknown) => v === undefined || check(v);
const nullable = (check: (v: unknown) => boolean) => (v: unknown) => v === undefined || v === null || check(v);
const isCount = (v: unknown) => isNumber(v) && Number.isInteger(v) && v >= 1;
const verseKeyPattern = /^\d{1,3}:\d{1,3}$/;

/** The most chapters, verses of one chapter and catalogue entries an answer may hold. */
export const MAX_CHAPTERS = 114;
export const MAX_VERSES = 300;
export const MAX_CATALOGUE = 5000;
/** Largest response body read, in bytes; a whole chapter with its words and translations is far below. */
export const MAX_BODY_BYTES = 16 * 1024 * 1024;

function listOf(v: unknown, max: number, check: (entry: unknown) => boolean): boolean {
  return Array.isArray(v) && v.length <= max && v.every(check);
}

const isWordText = (v: unknown) => isRecord(v) && nullable(isText)(v.text);

function isWord(v: unknown): boolean {
  return (
    isRecord(v) &&
    optional(isNumber)(v.id) &&
    isNumber(v.position) &&
    isText(v.char_type_name) &&
    optional(isText)(v.text_uthmani) &&
    nullable(isText)(v.text_indopak) &&
    nullable(isText)(v.code_v2) &&
    nullable(isNumber)(v.v2_page) &&
    nullable(isNumber)(v.page_number) &&
    nullable(isNumber)(v.line_number) &&
    nullable(isText)(v.text) &&
    nullable(isText)(v.audio_url) &&
    optional(isWordText)(v.translation) &&
    optional(isWordText)(v.transliteration)
  );
}

const isTranslation = (v: unknown) => isRecord(v) && isNumber(v.resource_id) && isText(v.text) && optional(isNumber)(v.id);

export function isVerseRecord(v: unknown): v is VerseRecord {
  return (
    isRecord(v) &&
    isNumber(v.id) &&
    isCount(v.verse_number) &&
    isText(v.verse_key) &&
    verseKeyPattern.test(v.verse_key) &&
    isText(v.text_uthmani) &&
    nullable(isText)(v.text_indopak) &&
    nullable(isNumber)(v.page_number) &&
    nullable(isNumber)(v.juz_number) &&
    nullable(isNumber)(v.hizb_number) &&
    nullable(isNumber)(v.sajdah_number) &&
    listOf(v.words, 10_000, isWord) &&
    optional((t) => listOf(t, 1000, isTranslation))(v.translations)
  );
}

/** A chapter's verses: at least one, none malformed. */
export function isVerseList(v: unknown): v is VerseRecord[] {
  return Array.isArray(v) && v.length > 0 && listOf(v, MAX_VERSES, isVerseRecord);
}

const isSegment = (v: unknown) => Array.isArray(v) && v.every(isNumber);

const isTiming = (v: unknown) =>
  isRecord(v) &&
  isText(v.verse_key) &&
  isNumber(v.timestamp_from) &&
  nullable(isNumber)(v.timestamp_to) &&
  nullable(isNumber)(v.duration) &&
  nullable((s) => Array.isArray(s) && s.every(isSegment))(v.segments);

export function isChapterAudio(v: unknown): v is ChapterAudio {
  return (
    isRecord(v) &&
    isText(v.audio_url) &&
    v.audio_url !== '' &&
    nullable(isNumber)(v.file_size) &&
    nullable((t) => listOf(t, 10_000, isTiming))(v.timestamps)
  );
}

const isChapter = (v: unknown) =>
  isRecord(v) &&
  isNumber(v.id) &&
  Number.isInteger(v.id) &&
  v.id >= 1 &&
  v.id <= MAX_CHAPTERS &&
  isText(v.name_simple) &&
  isText(v.name_arabic) &&
  isCount(v.verses_count) &&
  optional(isText)(v.revelation_place) &&
  optional((n) => isRecord(n) && nullable(isText)(n.name))(v.translated_name) &&
  optional(Array.isArray)(v.pages);

/** A chapter list: at most one entry per chapter, each whole. */
export function isChapterList(v: unknown): v is ChapterRecord[] {
  if (!listOf(v, MAX_CHAPTERS, isChapter)) return false;
  const ids = (v as ChapterRecord[]).map((c) => c.id);
  return new Set(ids).size === ids.length;
}

const isNamedEntry = (v: unknown) => isRecord(v) && isNumber(v.id) && isText(v.name);

export const isReciterList = (v: unknown): v is ReciterRecord[] => listOf(v, MAX_CATALOGUE, isNamedEntry);
export const isTranslationCatalog = (v: unknown): v is TranslationResource[] => listOf(v, MAX_CATALOGUE, isNamedEntry);
export const isTafsirCatalog = (v: unknown): v is TafsirResource[] => listOf(v, MAX_CATALOGUE, isNamedEntry);

/** The body's text, failing once it grows past `limit` bytes instead of holding all of it. */
export async function boundedText(response: Response, limit: number = MAX_BODY_BYTES): Promise<string> {
  const length = response.headers?.get?.('content-length');
  const declared = length ? Number(length) : NaN;
  if (Number.isFinite(declared) && declared > limit) throw new Error('Quran API answer too large');
  // A declared length within the limit is read at once; only an open-ended body is counted.
  const reader = Number.isFinite(declared) ? undefined : response.body?.getReader?.();
  if (!reader) {
    const text = await response.text();
    if (text.length > limit) throw new Error('Quran API answer too large');
    return text;
  }
  const decoder = new TextDecoder();
  let size = 0;
  let text = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.byteLength;
    if (size > limit) {
      await reader.cancel().catch(() => undefined);
      throw new Error('Quran API answer too large');
    }
    text += decoder.decode(value, { stream: true });
  }
  return text + decoder.decode();
}
