// Verse answers in the service's member order: fixed members, the requested `fields` in the
// order asked, then page and juz, words and translations.
import { translationIds, translationName } from './catalogues.mjs';

// Verse fields the fake can fill; the service silently drops fields it does not know, and the
// ones it always writes anyway.
const verseFieldsKnown = new Set(['text_uthmani', 'text_indopak', 'chapter_id', 'code_v2', 'v2_page']);
const wordFieldsKnown = new Set(['text_uthmani', 'text_indopak', 'code_v2', 'v2_page', 'verse_key', 'location']);

const pad3 = (n) => String(n).padStart(3, '0');
const list = (value) =>
  value
    ? value
        .split(',')
        .map((s) => s.trim())
        .filter(Boolean)
    : [];

/** Footnote ids the fake embeds: unique per translation resource and verse. */
export const footnoteId = (resourceId, verseId) => resourceId * 10000 + verseId;

export function parseFootnoteId(id) {
  return { resourceId: Math.floor(id / 10000), verseId: id % 10000 };
}

function plain(html) {
  return html.replace(/<sup[^>]*>.*?<\/sup>/g, '').replace(/<[^>]+>/g, '');
}

function translationText(data, verse, resourceId) {
  const builtIn = verse.translations?.[0]?.text ?? '';
  const base = resourceId === data.builtInResource ? builtIn : `(${translationName(resourceId)}) ${plain(builtIn)}`;
  // Resources 20 and 131 carry footnotes, as on the service: some at the end, some inside.
  if (resourceId !== 20 && resourceId !== 131) return base;
  const sup = `<sup foot_note=${footnoteId(resourceId, verse.id)}>1</sup>`;
  if (verse.verse_number % 4 === 1) return `${base}${sup}`;
  if (verse.verse_number % 4 === 3) {
    const at = base.indexOf(' ');
    return at > 0 ? `${base.slice(0, at)}${sup}${base.slice(at)}` : `${base}${sup}`;
  }
  return base;
}

/** The IndoPak text the fake was given for a verse's word, else the built-in one (empty). */
function wordIndopak(verse, word, indopak) {
  const parts = indopak?.split(' ') ?? [];
  const lettered = verse.words.filter((w) => w.char_type_name !== 'end');
  const at = lettered.indexOf(word);
  return parts.length === lettered.length && at >= 0 ? parts[at] : (word.text_indopak ?? '');
}

function wordAnswer(data, verse, word, wordFields, chapterId, indopak) {
  const glyph = data.glyphOf(word);
  const page = word.v2_page ?? verse.page_number;
  const isEnd = word.char_type_name === 'end';
  const out = {
    id: word.id,
    position: word.position,
    audio_url: isEnd ? null : `wbw/${pad3(chapterId)}_${pad3(verse.verse_number)}_${pad3(word.position)}.mp3`,
    char_type_name: word.char_type_name,
  };
  for (const field of wordFields) {
    if (!wordFieldsKnown.has(field)) continue;
    if (field === 'code_v2') out.code_v2 = glyph;
    else if (field === 'v2_page') out.v2_page = page;
    else if (field === 'verse_key') out.verse_key = verse.verse_key;
    else if (field === 'location') out.location = `${verse.verse_key}:${word.position}`;
    else if (field === 'text_indopak') out.text_indopak = wordIndopak(verse, word, indopak);
    else out[field] = word[field] ?? '';
  }
  out.page_number = page;
  out.line_number = data.lineOf(word);
  // Asking for code_v2 switches the service's word text to the page-font glyph.
  out.text = wordFields.includes('code_v2') ? glyph : word.text_uthmani;
  out.translation = { text: word.translation?.text ?? '', language_name: word.translation?.language_name ?? 'english' };
  out.transliteration = { text: word.transliteration?.text ?? null, language_name: word.transliteration?.language_name ?? 'english' };
  return out;
}

function verseAnswer(data, verse, chapterId, q) {
  const meta = data.verseMeta(verse);
  const indopak = q.indopakText[verse.verse_key];
  const out = {
    id: verse.id,
    verse_number: verse.verse_number,
    verse_key: verse.verse_key,
    hizb_number: verse.hizb_number,
    rub_el_hizb_number: meta.rub,
    ruku_number: meta.ruku,
    manzil_number: meta.manzil,
    sajdah_number: verse.sajdah_number ?? null,
  };
  for (const field of q.fields) {
    if (!verseFieldsKnown.has(field)) continue;
    if (field === 'chapter_id') out.chapter_id = chapterId;
    else if (field === 'v2_page') out.v2_page = verse.page_number;
    else if (field === 'code_v2') out.code_v2 = verse.words.map((w) => data.glyphOf(w)).join(' ');
    else if (field === 'text_indopak') out.text_indopak = indopak ?? verse.text_indopak ?? '';
    else out[field] = verse[field] ?? '';
  }
  out.page_number = verse.page_number;
  out.juz_number = verse.juz_number;
  if (q.words) out.words = verse.words.map((w) => wordAnswer(data, verse, w, q.wordFields, chapterId, indopak));
  if (q.translations) {
    const known = new Set([...translationIds, data.builtInResource]);
    out.translations = q.translations
      .map(Number)
      .filter((id) => known.has(id))
      .map((id) => ({ id: id * 10000 + verse.id, resource_id: id, text: translationText(data, verse, id) }));
  }
  return out;
}

/**
 * GET /verses/by_chapter/{id}; `perPageLimit` clamps per_page the way the documentation says,
 * `indopakText` gives verses (by key) IndoPak text.
 */
export function versesByChapter(data, chapterId, params, { perPageLimit = null, indopakText = {} } = {}) {
  const verses = data.chapterVerses(chapterId);
  if (!verses) return null;
  const q = {
    words: params.get('words') === 'true',
    wordFields: list(params.get('word_fields')),
    fields: list(params.get('fields')),
    translations: params.has('translations') ? list(params.get('translations')) : null,
    indopakText,
  };
  let perPage = Number.parseInt(params.get('per_page') ?? '10', 10);
  if (!Number.isFinite(perPage) || perPage < 1) perPage = 10;
  if (perPageLimit) perPage = Math.min(perPage, perPageLimit);
  const page = Math.max(1, Number.parseInt(params.get('page') ?? '1', 10) || 1);
  const totalPages = Math.max(1, Math.ceil(verses.length / perPage));
  const slice = verses.slice((page - 1) * perPage, page * perPage);
  return {
    verses: slice.map((v) => verseAnswer(data, v, chapterId, q)),
    pagination: {
      per_page: perPage,
      current_page: page,
      next_page: page < totalPages ? page + 1 : null,
      total_pages: totalPages,
      total_records: verses.length,
    },
  };
}

/** Plain text of the built-in translation of a verse, for tafsir and search answers. */
export function verseTranslationText(verse) {
  return plain(verse.translations?.[0]?.text ?? '').trim();
}
