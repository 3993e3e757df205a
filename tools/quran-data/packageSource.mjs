// Default source: the pinned data packages. quran-json gives the Uthmani text, the Saheeh
// International translation and the chapter names; quran-meta gives pages, juz, hizb, sajdah
// verses and revelation order. Everything taken from both is checked against the other.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { arabicIndicDigits, chapterRecord, escapeHtml, verseRecord } from './records.mjs';

const require = createRequire(import.meta.url);

/** Resource id of Saheeh International on the content service. */
const SAHEEH_RESOURCE_ID = 20;
/** Splitting on ordinary spaces gives this many words once 2:72's thin space is gone. */
export const PACKAGE_WORD_COUNT = 77428;
const THIN_SPACE = '\u2009';
const SAJDAH_MARK = '\u06E9';
/** Title prefix of the Arabic chapter list ("سورة البقرة"). */
const ARABIC_TITLE_PREFIX = 'سورة ';

/** Files whose bytes decide the output; a change to any of them means a rebuild. */
export function packageInputs() {
  return [
    require.resolve('quran-json/package.json'),
    require.resolve('quran-json/dist/quran_en.json'),
    require.resolve('quran-meta/package.json'),
    fileURLToPath(import.meta.resolve('quran-meta/hafs')),
  ];
}

function check(condition, message) {
  if (!condition) throw new Error(`quran-data: ${message}`);
}

/**
 * The package text with the one repair it needs: 2:72 holds a thin space inside a single
 * word, which would otherwise split it in two. No other white space than U+0020 may remain.
 */
function cleanVerseText(text, verseKey) {
  const cleaned = text.split(THIN_SPACE).join('');
  check(!/[^\S ]/u.test(cleaned), `${verseKey} holds white space other than a plain space`);
  check(cleaned === cleaned.trim() && !cleaned.includes('  '), `${verseKey} has stray spaces`);
  return cleaned;
}

function readQuranJson() {
  const chapters = JSON.parse(readFileSync(require.resolve('quran-json/dist/quran_en.json'), 'utf8'));
  check(chapters.length === 114, `quran-json has ${chapters.length} chapters, not 114`);
  chapters.forEach((c, i) => {
    check(c.id === i + 1, `quran-json chapter ${i + 1} has id ${c.id}`);
    check(c.verses.length === c.total_verses, `quran-json chapter ${c.id} lists ${c.verses.length} of ${c.total_verses} verses`);
    c.verses.forEach((v, j) => check(v.id === j + 1, `quran-json verse ${c.id}:${j + 1} has id ${v.id}`));
  });
  return chapters;
}

async function readQuranMeta() {
  const meta = await import('quran-meta/hafs');
  check(meta.meta.numSurahs === 114 && meta.meta.numAyahs === 6236, 'quran-meta does not count 114 chapters and 6236 verses');
  return meta;
}

/** Reads both packages, cross-checks them and answers the records of the three files. */
export async function readFromPackages() {
  const qj = readQuranJson();
  const qm = await readQuranMeta();

  const totalVerses = qj.reduce((n, c) => n + c.verses.length, 0);
  check(totalVerses === 6236, `quran-json has ${totalVerses} verses, not 6236`);
  const sajdahIds = [...qm.SajdaList];

  const chaptersEn = [];
  const chaptersAr = [];
  const quran = {};
  let wordId = 0;
  let wordCount = 0;
  const sajdahMarked = [];

  for (const c of qj) {
    const info = qm.getSurahMeta(c.id);
    check(info.ayahCount === c.verses.length, `chapter ${c.id}: ${c.verses.length} verses in quran-json, ${info.ayahCount} in quran-meta`);
    const isMakkah = c.type === 'meccan';
    check(isMakkah || c.type === 'medinan', `chapter ${c.id} has revelation type ${c.type}`);
    check(isMakkah === info.isMeccan, `chapter ${c.id}: revelation place differs between the packages`);

    const verses = c.verses.map((v) => {
      const id = info.firstAyahId + v.id - 1;
      const verseKey = `${c.id}:${v.id}`;
      const ayah = qm.getAyahMeta(id);
      check(ayah.surah === c.id && ayah.ayah === v.id, `quran-meta places verse id ${id} at ${ayah.surah}:${ayah.ayah}, not ${verseKey}`);
      const text = cleanVerseText(v.text, verseKey);
      if (text.includes(SAJDAH_MARK)) sajdahMarked.push(id);
      const sajdahIndex = sajdahIds.indexOf(id);
      const tokens = text.split(' ');
      wordCount += tokens.length;
      const words = tokens.map((token, i) => ({
        id: ++wordId,
        position: i + 1,
        char_type_name: 'word',
        text_uthmani: token,
        text_indopak: '',
        v2_page: ayah.page,
        translation: { text: null, language_name: 'english' },
        transliteration: { text: null, language_name: 'english' },
      }));
      const number = arabicIndicDigits(v.id);
      words.push({
        id: ++wordId,
        position: tokens.length + 1,
        char_type_name: 'end',
        text_uthmani: number,
        text_indopak: number,
        v2_page: ayah.page,
        translation: { text: `(${v.id})`, language_name: 'english' },
        transliteration: { text: null, language_name: 'english' },
      });
      return verseRecord({
        id,
        verse_number: v.id,
        verse_key: verseKey,
        page_number: ayah.page,
        juz_number: ayah.juz,
        hizb_number: ayah.hizbId,
        sajdah_number: sajdahIndex < 0 ? null : sajdahIndex + 1,
        text_uthmani: text,
        text_indopak: '',
        words,
        // The translation row's own service id is unknown here; the verse id is unique per verse.
        translations: [{ id, resource_id: SAHEEH_RESOURCE_ID, text: escapeHtml(v.translation) }],
      });
    });
    quran[String(c.id)] = verses;

    const base = {
      id: c.id,
      revelation_place: isMakkah ? 'makkah' : 'madinah',
      revelation_order: info.surahOrder,
      bismillah_pre: c.id !== 1 && c.id !== 9,
      name_simple: c.transliteration,
      // Neither package has the name with diacritics; empty rather than made up.
      name_complex: '',
      name_arabic: c.name,
      verses_count: verses.length,
      pages: [verses[0].page_number, verses[verses.length - 1].page_number],
    };
    chaptersEn.push(chapterRecord({ ...base, translated_name: { language_name: 'english', name: c.translation } }));
    chaptersAr.push(chapterRecord({ ...base, translated_name: { language_name: 'arabic', name: ARABIC_TITLE_PREFIX + c.name } }));
  }

  const makkah = chaptersEn.filter((c) => c.revelation_place === 'makkah').length;
  check(makkah === 86 && chaptersEn.length - makkah === 28, `${makkah} makkah chapters, expected 86 makkah and 28 madinah`);
  check(wordCount === PACKAGE_WORD_COUNT, `${wordCount} words, expected ${PACKAGE_WORD_COUNT}`);
  check(
    sajdahMarked.join() === sajdahIds.join(),
    `sajdah marks in the text (${sajdahMarked.join()}) differ from quran-meta's sajdah verses (${sajdahIds.join()})`,
  );
  return { chaptersEn, chaptersAr, quran };
}
