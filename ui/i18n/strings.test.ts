import { describe, expect, it } from 'vitest';
import { ar, en, strings } from './strings';
import { t, tableFor } from './t';
import { directionFor } from './direction';
import { chapterDisplayName } from './chapterName';

describe('string tables', () => {
  it('hold the same keys in both languages, the first 123 as released, none empty', () => {
    const enKeys = Object.keys(en);
    expect(enKeys[122]).toBe('switchedReciterOffline');
    expect(Object.keys(ar)).toEqual(enKeys);
    for (const table of [en, ar]) {
      for (const [key, text] of Object.entries(table)) expect(text.trim(), key).not.toBe('');
    }
  });

  it('write numbers in Arabic texts with Arabic-Indic digits, except the shortcut and the sample verse key', () => {
    for (const [key, text] of Object.entries(ar)) {
      if (key === 'searchShortcut' || key === 'searchPlaceholder') continue;
      expect(text, key).not.toMatch(/[0-9]/);
    }
    expect(ar.filterSurahs).toBe('ابحث في ١١٤ سورة');
    expect(ar.searchShortcut).toBe('Ctrl+K');
  });

  it('invites a note in the tafsir dialog with the agreed Arabic text', () => {
    expect(ar.notePlaceholder).toBe('اكتب خاطرة أو فائدة لهذه الآية...');
    expect(en.notePlaceholder).toBe('Write a reflection for this verse...');
  });

  it.each([
    { lang: 'en', key: 'navHome', text: 'Home' },
    { lang: 'ar', key: 'navHome', text: 'الرئيسية' },
    { lang: 'ar', key: 'navQuran', text: 'القرآن الكريم' },
    { lang: 'fr', key: 'navHome', text: 'Home' },
  ] as const)('looks up $key in $lang', ({ lang, key, text }) => {
    expect(t(lang, key)).toBe(text);
  });

  it('serves the tables by language code', () => {
    expect(tableFor('ar')).toBe(strings.ar);
    expect(tableFor('en')).toBe(strings.en);
  });
});

describe('direction and names', () => {
  it.each([
    ['ar', 'rtl'],
    ['en', 'ltr'],
    ['', 'ltr'],
  ])('%s is laid out %s', (lang, dir) => expect(directionFor(lang)).toBe(dir));

  it('names a chapter by its translated name in Arabic and by name_simple in English', () => {
    const chapter = { name_simple: 'Al-Fatihah', translated_name: { name: 'اسم مترجم' } };
    expect(chapterDisplayName('ar', chapter)).toBe('اسم مترجم');
    expect(chapterDisplayName('en', chapter)).toBe('Al-Fatihah');
    expect(chapterDisplayName('ar', { name_simple: 'Al-Fatihah' })).toBe('Al-Fatihah');
  });
});
