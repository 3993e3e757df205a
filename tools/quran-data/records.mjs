// Record shapes of the built-in files. Every source hands its records through these, so the
// keys and their order are the same whatever the text came from.

const chapterKeys = [
  'id',
  'revelation_place',
  'revelation_order',
  'bismillah_pre',
  'name_simple',
  'name_complex',
  'name_arabic',
  'verses_count',
  'pages',
  'translated_name',
];
const verseKeys = [
  'id',
  'verse_number',
  'verse_key',
  'page_number',
  'juz_number',
  'hizb_number',
  'sajdah_number',
  'text_uthmani',
  'text_indopak',
  'words',
  'translations',
];
const wordKeys = [
  'id',
  'position',
  'char_type_name',
  'text_uthmani',
  'text_indopak',
  'code_v2',
  'v2_page',
  'translation',
  'transliteration',
];
const translationKeys = ['id', 'resource_id', 'text'];

/** A copy of `record` with only `keys`, in that order; members a source does not have stay out. */
function pick(record, keys) {
  const out = {};
  for (const key of keys) if (record[key] !== undefined) out[key] = record[key];
  return out;
}

export function chapterRecord(raw) {
  const { language_name, name } = raw.translated_name;
  return pick({ ...raw, translated_name: { language_name, name } }, chapterKeys);
}

export function wordRecord(raw) {
  const translation = { text: raw.translation?.text ?? null, language_name: raw.translation?.language_name ?? 'english' };
  const transliteration = {
    text: raw.transliteration?.text ?? null,
    language_name: raw.transliteration?.language_name ?? 'english',
  };
  return pick({ ...raw, translation, transliteration }, wordKeys);
}

export function verseRecord(raw) {
  return pick(
    {
      ...raw,
      words: raw.words.map(wordRecord),
      translations: (raw.translations ?? []).map((t) => pick(t, translationKeys)),
    },
    verseKeys,
  );
}

/** 255 → "٢٥٥", as end markers and Arabic labels write verse numbers. */
export function arabicIndicDigits(n) {
  return String(n).replace(/[0-9]/g, (d) => String.fromCharCode(0x0660 + Number(d)));
}

/** Escapes text for use inside an HTML fragment (translations are HTML). */
export function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}
