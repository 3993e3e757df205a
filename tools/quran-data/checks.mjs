// Structural checks every source must pass before anything is written.

function check(condition, message) {
  if (!condition) throw new Error(`quran-data: ${message}`);
}

/** Throws on the first broken rule of the chapter lists and the verse arrays. */
export function checkContent({ chaptersEn, chaptersAr, quran }) {
  check(chaptersEn.length === 114 && chaptersAr.length === 114, 'a chapter list does not hold 114 chapters');
  const keys = Object.keys(quran);
  check(keys.length === 114 && keys.every((k, i) => k === String(i + 1)), 'the text is not keyed "1".."114"');
  let verseId = 0;
  const wordIds = new Set();
  let pagesSeen = 0;
  chaptersEn.forEach((chapter, i) => {
    const ar = chaptersAr[i];
    check(chapter.id === i + 1 && ar.id === i + 1, `chapter ${i + 1} is out of order`);
    const { translated_name: _en, ...restEn } = chapter;
    const { translated_name: _ar, ...restAr } = ar;
    check(JSON.stringify(restEn) === JSON.stringify(restAr), `chapter ${chapter.id} differs between the lists beyond its title`);
    const verses = quran[String(chapter.id)];
    check(verses.length === chapter.verses_count, `chapter ${chapter.id} has ${verses.length} of ${chapter.verses_count} verses`);
    check(
      chapter.pages[0] === verses[0].page_number && chapter.pages[1] === verses[verses.length - 1].page_number,
      `chapter ${chapter.id}'s pages do not match its verses`,
    );
    verses.forEach((v, j) => {
      const key = `${chapter.id}:${j + 1}`;
      check(v.verse_number === j + 1 && v.verse_key === key && v.id === ++verseId, `verse ${key} is out of order`);
      check(v.page_number >= pagesSeen, `verse ${key} goes back a page`);
      pagesSeen = v.page_number;
      const last = v.words.length - 1;
      v.words.forEach((w, k) => {
        check(w.position === k + 1, `word ${key}:${k + 1} has position ${w.position}`);
        check((w.char_type_name === 'end') === (k === last), `verse ${key} does not end with exactly one end marker`);
        check(!wordIds.has(w.id), `word id ${w.id} is used twice`);
        wordIds.add(w.id);
      });
      check(v.translations.length === 1, `verse ${key} does not carry exactly one translation`);
    });
  });
  check(verseId === 6236, `${verseId} verses, expected 6236`);
  check(pagesSeen === 604, `the text ends on page ${pagesSeen}, not 604`);
}
