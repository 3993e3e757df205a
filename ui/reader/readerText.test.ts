import { describe, expect, it } from 'vitest';
import type { VerseRecord, WordRecord } from '../content/types';
import { buildMushafPages, isGlyphPage } from './mushafPages';
import { verseNumberOrnament, wordTextForScript } from './readerText';

const word = (fields: Partial<WordRecord>): WordRecord => ({
  id: 1,
  position: 1,
  char_type_name: 'word',
  text_uthmani: '',
  text_indopak: '',
  translation: { text: null, language_name: 'english' },
  transliteration: { text: null, language_name: 'english' },
  ...fields,
});

describe('reader text helpers', () => {
  it.each([
    { n: 1, text: '﴿١﴾' },
    { n: 10, text: '﴿١٠﴾' },
    { n: 255, text: '﴿٢٥٥﴾' },
  ])('ornaments verse number $n', ({ n, text }) => expect(verseNumberOrnament(n)).toBe(text));

  it.each([
    { script: 'indopak', fields: { text_indopak: 'I', text_uthmani: 'U', text: 'T' }, shown: 'I' },
    { script: 'indopak', fields: { text_indopak: '', text_uthmani: 'U', text: 'T' }, shown: 'U' },
    { script: 'indopak', fields: { text_indopak: '', text_uthmani: '', text: 'T' }, shown: 'T' },
    { script: 'uthmani', fields: { text_indopak: 'I', text_uthmani: 'U' }, shown: 'U' },
    { script: 'uthmani', fields: { text_indopak: 'I', text_uthmani: '', text: 'T' }, shown: 'T' },
  ])('word text for $script from $fields is $shown', ({ script, fields, shown }) =>
    expect(wordTextForScript(word(fields), script)).toBe(shown),
  );
});

describe('Mushaf page model', () => {
  const verse = (n: number, page: number, juz: number, words: Partial<WordRecord>[]): VerseRecord => ({
    id: n,
    verse_number: n,
    verse_key: `7:${n}`,
    page_number: page,
    juz_number: juz,
    hizb_number: 1,
    sajdah_number: null,
    text_uthmani: '',
    text_indopak: '',
    words: words.map((w, i) => word({ id: n * 100 + i, position: i + 1, ...w })),
  });

  it('places words by v2_page, then page_number, then the verse page, and lines ascending', () => {
    const pages = buildMushafPages([
      verse(1, 151, 8, [
        { v2_page: 151, line_number: 3 },
        { v2_page: 151, line_number: 2 },
      ]),
      verse(2, 151, 8, [{ v2_page: 152, line_number: 1 }, { page_number: 150 }, {}]),
      verse(3, 153, 9, [{ line_number: 15 }]),
    ]);
    expect(pages.map((p) => [p.pageNumber, p.juzNumber, p.lines.map((l) => [l.lineNumber, l.tokens.map((t) => t.word.id)])])).toEqual([
      [150, 8, [[1, [201]]]],
      [
        151,
        8,
        [
          [1, [202]],
          [2, [101]],
          [3, [100]],
        ],
      ],
      [152, 8, [[1, [200]]]],
      [153, 9, [[15, [300]]]],
    ]);
  });

  it.each([
    { script: 'uthmani', loaded: true, code: 'x', glyph: true },
    { script: 'uthmani', loaded: false, code: 'x', glyph: false },
    { script: 'indopak', loaded: true, code: 'x', glyph: false },
    { script: 'uthmani', loaded: true, code: undefined, glyph: false },
  ])('glyph mode for $script, font loaded $loaded, code $code: $glyph', ({ script, loaded, code, glyph }) => {
    const [page] = buildMushafPages([verse(1, 1, 1, [{ code_v2: code }])]);
    expect(isGlyphPage(page, script, loaded)).toBe(glyph);
  });
});
