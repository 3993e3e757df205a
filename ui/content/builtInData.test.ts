// @vitest-environment node
// Checks the generated built-in files against the rules every consumer relies on.

import { describe, expect, it } from 'vitest';
import { juzIndex, juzStartPages } from './juz';
import { readGeneratedChapters, readGeneratedText } from './testing/generatedData';
import type { VerseRecord } from './types';

const chaptersEn = readGeneratedChapters('en');
const chaptersAr = readGeneratedChapters('ar');
const text = readGeneratedText();
const allVerses: VerseRecord[] = Object.values(text).flat();

const arabicIndic = (n: number) => String(n).replace(/[0-9]/g, (d) => String.fromCharCode(0x0660 + Number(d)));

describe('built-in chapter lists', () => {
  it('hold 114 chapters in order with exactly the record keys', () => {
    for (const list of [chaptersEn, chaptersAr]) {
      expect(list.map((c) => c.id)).toEqual(Array.from({ length: 114 }, (_, i) => i + 1));
      for (const c of list) {
        expect(Object.keys(c)).toEqual([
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
        ]);
        expect(Object.keys(c.translated_name)).toEqual(['language_name', 'name']);
      }
    }
  });

  it('differ only in the title, English meanings against Arabic titles', () => {
    chaptersEn.forEach((en, i) => {
      const ar = chaptersAr[i];
      expect({ ...ar, translated_name: null }).toEqual({ ...en, translated_name: null });
      expect(en.translated_name.language_name).toBe('english');
      expect(ar.translated_name.language_name).toBe('arabic');
      expect(ar.translated_name.name.endsWith(` ${en.name_arabic}`)).toBe(true);
      expect(ar.translated_name.name).toMatch(/^[\u0600-\u06FF ]+$/);
    });
    expect(chaptersEn[0].translated_name.name).toBe('The Opener');
    expect(chaptersEn[113].translated_name.name).toBe('Mankind');
    // Chapter 3 is titled in Arabic too, not with its English meaning.
    expect(chaptersAr[2].translated_name.name).not.toBe(chaptersEn[2].translated_name.name);
  });

  it('give the totals: 6236 verses, 86 makkah and 28 madinah, bismillah missing only before 1 and 9', () => {
    expect(chaptersEn.reduce((n, c) => n + c.verses_count, 0)).toBe(6236);
    expect(chaptersEn.filter((c) => c.revelation_place === 'makkah')).toHaveLength(86);
    expect(chaptersEn.filter((c) => c.revelation_place === 'madinah')).toHaveLength(28);
    expect(chaptersEn.filter((c) => !c.bismillah_pre).map((c) => c.id)).toEqual([1, 9]);
    expect(chaptersEn[1].verses_count).toBe(286);
    expect(Math.max(...chaptersEn.map((c) => c.verses_count))).toBe(286);
  });

  it('have page ranges that follow each other and match the verses', () => {
    expect(chaptersEn[0].pages[0]).toBe(1);
    expect(chaptersEn[113].pages[1]).toBe(604);
    chaptersEn.forEach((c, i) => {
      const verses = text[String(c.id)];
      expect(c.pages).toEqual([verses[0].page_number, verses[verses.length - 1].page_number]);
      if (i > 0) expect(c.pages[0] - chaptersEn[i - 1].pages[1]).toBeOneOf([0, 1]);
    });
  });
});

describe('built-in Quran text', () => {
  it('is keyed "1".."114", each chapter holding its verses in order', () => {
    expect(Object.keys(text)).toEqual(chaptersEn.map((c) => String(c.id)));
    let id = 0;
    for (const c of chaptersEn) {
      const verses = text[String(c.id)];
      expect(verses).toHaveLength(c.verses_count);
      verses.forEach((v, i) => {
        expect([v.id, v.verse_number, v.verse_key]).toEqual([++id, i + 1, `${c.id}:${i + 1}`]);
      });
    }
    expect(text['9']).toHaveLength(129);
  });

  it('keeps exactly the record keys, in order, with one translation of resource 20', () => {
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
    // No glyph codes in this source: pages draw as text.
    const wordKeys = ['id', 'position', 'char_type_name', 'text_uthmani', 'text_indopak', 'v2_page', 'translation', 'transliteration'];
    const shapes = new Set<string>();
    for (const v of allVerses) {
      shapes.add(JSON.stringify(Object.keys(v)));
      for (const w of v.words) shapes.add(JSON.stringify(Object.keys(w)));
      expect(v.translations).toHaveLength(1);
      shapes.add(JSON.stringify(Object.keys(v.translations![0])));
      expect(v.translations![0].resource_id).toBe(20);
    }
    expect([...shapes].sort()).toEqual([verseKeys, wordKeys, ['id', 'resource_id', 'text']].map((k) => JSON.stringify(k)).sort());
  });

  it('numbers words from 1 and ends every verse with its one end marker', () => {
    for (const v of allVerses) {
      expect(v.words.map((w) => w.position)).toEqual(v.words.map((_, i) => i + 1));
      const ends = v.words.filter((w) => w.char_type_name === 'end');
      expect(ends).toEqual([v.words[v.words.length - 1]]);
      expect(v.words.slice(0, -1).every((w) => w.char_type_name === 'word')).toBe(true);
      expect(ends[0]).toMatchObject({
        text_uthmani: arabicIndic(v.verse_number),
        translation: { text: `(${v.verse_number})` },
        transliteration: { text: null },
      });
    }
    const ayatAlKursi = text['2'][254];
    expect(ayatAlKursi.words[ayatAlKursi.words.length - 1]).toMatchObject({ char_type_name: 'end', text_uthmani: '٢٥٥' });
  });

  it('splits each verse into words that join back into its text', () => {
    let words = 0;
    const ids = new Set<number>();
    for (const v of allVerses) {
      const plain = v.words.slice(0, -1);
      words += plain.length;
      expect(plain.map((w) => w.text_uthmani).join(' ')).toBe(v.text_uthmani);
      for (const w of v.words) ids.add(w.id);
    }
    expect(words).toBe(77428);
    expect(ids.size).toBe(77428 + 6236);
    expect(allVerses.some((v) => /[^\S ]/u.test(v.text_uthmani))).toBe(false);
  });

  it('keeps every verse on one page and runs through 604 pages, 30 juz and 60 hizb in order', () => {
    for (const v of allVerses) for (const w of v.words) expect(w.v2_page).toBe(v.page_number);
    for (const field of ['page_number', 'juz_number', 'hizb_number'] as const) {
      const values = allVerses.map((v) => v[field]);
      expect(values.every((n, i) => i === 0 || n === values[i - 1] || n === values[i - 1] + 1)).toBe(true);
    }
    expect(allVerses[allVerses.length - 1]).toMatchObject({ page_number: 604, juz_number: 30, hizb_number: 60 });
  });

  it('numbers the prostration verses in order, the sajdah sign in each of them', () => {
    const sajdah = allVerses.filter((v) => v.sajdah_number !== null);
    expect(sajdah.map((v) => v.sajdah_number)).toEqual(sajdah.map((_, i) => i + 1));
    expect(sajdah.map((v) => v.verse_key)).toEqual(allVerses.filter((v) => v.text_uthmani.includes('\u06E9')).map((v) => v.verse_key));
    expect(sajdah.map((v) => v.verse_key)).toContain('7:206');
  });

  it('opens chapter 1 with the bismillah and chapter 9 without it', () => {
    // 27:30 quotes the bismillah in full; 1:1 is that line.
    expect(text['27'][29].text_uthmani.endsWith(` ${text['1'][0].text_uthmani}`)).toBe(true);
    expect(text['9'][0].text_uthmani.includes(text['1'][0].text_uthmani)).toBe(false);
  });

  it('leaves what the source lacks empty', () => {
    for (const v of allVerses) {
      expect(v.text_indopak).toBe('');
      for (const w of v.words.slice(0, -1)) {
        expect([w.text_indopak, w.translation.text, w.transliteration.text]).toEqual(['', null, null]);
      }
    }
  });
});

describe('juz tables against the text', () => {
  it.each(juzIndex.map((entry) => ({ ...entry, firstPage: juzStartPages[entry.juz - 1] })))(
    'juz $juz starts in chapter $chapterId on page $firstPage',
    ({ juz, chapterId, labelEn, labelAr, firstPage }) => {
      const first = allVerses.find((v) => v.juz_number === juz)!;
      expect(first.verse_key.split(':')[0]).toBe(String(chapterId));
      expect(first.page_number).toBe(firstPage);
      expect(labelEn.startsWith(`Juz ${juz} · `) && labelEn.endsWith(` ${first.verse_number}`)).toBe(true);
      const name = chaptersAr[chapterId - 1].name_arabic;
      expect(labelAr).toBe(`الجزء ${arabicIndic(juz)} · ${name} ${arabicIndic(first.verse_number)}`);
    },
  );

  it('ends the last juz on page 604 and shares pages 62, 121, 201 and 502 between two juz', () => {
    expect(juzStartPages[30]).toBe(605);
    const juzOfPage = new Map<number, Set<number>>();
    for (const v of allVerses) juzOfPage.set(v.page_number, (juzOfPage.get(v.page_number) ?? new Set()).add(v.juz_number));
    expect(juzOfPage.size).toBe(604);
    expect([...juzOfPage].filter(([, juz]) => juz.size > 1).map(([page]) => page)).toEqual([62, 121, 201, 502]);
  });
});
