// Loads the generated built-in data and indexes it the way the fake's answers need it.
import { readFileSync, existsSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { getAyahMeta, findManzilByAyahId } from 'quran-meta/hafs';

// A path, not a URL: under happy-dom the global URL is not Node's and fileURLToPath rejects it.
export const repoRoot = join(import.meta.dirname ?? fileURLToPath(new URL('.', import.meta.url)), '..', '..');
export const defaultDataDir = join(repoRoot, 'ui', 'data');

/** The shared fixtures folder beside the repository (or beside the worktrees' folder), if any. */
export function sharedDir() {
  for (const dir of [join(repoRoot, '..', 'shared'), join(repoRoot, '..', '..', 'shared')]) {
    if (existsSync(join(dir, 'fixtures'))) return dir;
  }
  return null;
}

/**
 * The IndoPak text of the verses the service's documentation shows, by verse key; {} without the
 * shared fixtures (the built-in text has none). Its example carries a stray square bracket inside
 * a word, which is taken out.
 */
export function documentedIndopakText() {
  const dir = sharedDir();
  const file = dir && join(dir, 'fixtures/quran-api-v4/documented/legacy-v4-stoplight/quran_verses_indopak.json');
  if (!file || !existsSync(file)) return {};
  const { verses } = JSON.parse(readFileSync(file, 'utf8'));
  return Object.fromEntries(verses.map((v) => [v.verse_key, v.text_indopak.replace(/[[\]]/g, '')]));
}

// QCF V2 page fonts address a page's words from this code point on, one glyph each.
const firstGlyph = 0xfc41;
const lastGlyph = 0xfcfc;
const linesPerPage = 15;

/** Reads chapters-en.json, chapters-ar.json and quran-full.json.gz from `dataDir`. */
export function loadBuiltInData(dataDir = defaultDataDir) {
  const need = ['chapters-en.json', 'chapters-ar.json', 'quran-full.json.gz'];
  for (const name of need) {
    if (!existsSync(join(dataDir, name))) {
      throw new Error(`built-in data missing: ${join(dataDir, name)} (run "npm run build" first)`);
    }
  }
  const chaptersEn = JSON.parse(readFileSync(join(dataDir, 'chapters-en.json'), 'utf8'));
  const chaptersAr = JSON.parse(readFileSync(join(dataDir, 'chapters-ar.json'), 'utf8'));
  const text = JSON.parse(gunzipSync(readFileSync(join(dataDir, 'quran-full.json.gz'))).toString('utf8'));
  return indexData(chaptersEn, chaptersAr, text);
}

function indexData(chaptersEn, chaptersAr, text) {
  const versesById = new Map();
  const versesByKey = new Map();
  const pageWords = new Map(); // page -> words in reading order
  let builtInResource = null;
  for (let c = 1; c <= 114; c++) {
    for (const verse of text[String(c)] ?? []) {
      versesById.set(verse.id, verse);
      versesByKey.set(verse.verse_key, verse);
      builtInResource ??= verse.translations?.[0]?.resource_id ?? null;
      for (const word of verse.words) {
        const page = word.v2_page ?? verse.page_number;
        if (!pageWords.has(page)) pageWords.set(page, []);
        pageWords.get(page).push(word);
      }
    }
  }
  // What the data does not carry (glyph codes when built from text packages, Mushaf lines,
  // rub/ruku/manzil numbers) is synthesised so that every answer has the service's members.
  const glyphOf = new Map();
  const lineOf = new Map();
  for (const [, words] of pageWords) {
    words.forEach((word, i) => {
      glyphOf.set(word, word.code_v2 || String.fromCharCode(firstGlyph + (i % (lastGlyph - firstGlyph + 1))));
      lineOf.set(word, 1 + Math.floor((i * linesPerPage) / words.length));
    });
  }
  const verseMeta = (verse) => {
    const meta = getAyahMeta(verse.id);
    return { rub: meta.rubAlHizbId, ruku: meta.ruku, manzil: findManzilByAyahId(verse.id) };
  };
  return {
    chaptersEn,
    chaptersAr,
    chapterVerses: (id) => text[String(id)] ?? null,
    versesById,
    versesByKey,
    pageWords,
    glyphOf: (word) => glyphOf.get(word),
    lineOf: (word) => lineOf.get(word),
    verseMeta,
    builtInResource: builtInResource ?? 85,
  };
}
