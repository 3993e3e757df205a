// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { chapterNamesArabic, quotedVerseWords } from '../data/quotedText';
import { quotedWords } from './quotedVerses';
import { readGeneratedChapters, readGeneratedText } from './testing/generatedData';

const text = readGeneratedText();
const verse = (key: string) => {
  const [chapter, number] = key.split(':');
  return text[chapter][Number(number) - 1];
};

describe('quoted verses', () => {
  it('hold each verse word for word as the built-in text writes it, and every chapter name', () => {
    expect(Object.keys(quotedVerseWords)).toContain('1:1');
    for (const [key, words] of Object.entries(quotedVerseWords)) {
      expect(words).toEqual(
        verse(key)
          .words.filter((w) => w.char_type_name !== 'end')
          .map((w) => w.text_uthmani),
      );
      expect(quotedWords(key)).toBe(verse(key).text_uthmani);
    }
    expect(chapterNamesArabic).toEqual(readGeneratedChapters('ar').map((c) => c.name_arabic));
  });

  it('give words by position, both ends included', () => {
    const words = quotedVerseWords['9:129'];
    expect(quotedWords('9:129', 4)).toBe(words.slice(3).join(' '));
    expect(quotedWords('9:129', 1, 3)).toBe(words.slice(0, 3).join(' '));
    expect(quotedWords('9:129', words.length, words.length)).toBe(words.at(-1));
  });

  it.each([
    { key: '2:255', first: 1, last: undefined, fault: 'verse 2:255 is not among the quoted verses' },
    { key: '1:1', first: 0, last: 2, fault: 'verse 1:1 has no words 0 to 2, only 4' },
    { key: '1:1', first: 3, last: 2, fault: 'verse 1:1 has no words 3 to 2, only 4' },
    { key: '1:1', first: 1, last: 5, fault: 'verse 1:1 has no words 1 to 5, only 4' },
  ])('refuse words $first to $last of $key', ({ key, first, last, fault }) => {
    expect(() => quotedWords(key, first, last)).toThrow(fault);
  });
});
