// @vitest-environment node
/* global structuredClone */
// Letter-by-letter cross-check of the built-in text against Tanzil's Uthmani text, which is an
// independent copy kept outside the repository (skipped when it is not there).

import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { beforeAll, describe, expect, it } from 'vitest';
import { buildDataFiles, DEFAULT_OUT_DIR } from './build.mjs';

const repoDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

/** <repo>/../shared; from a linked worktree, the main checkout's sibling of that name. */
function sharedDir() {
  const candidates = [resolve(repoDir, '../shared')];
  const dotGit = join(repoDir, '.git');
  if (existsSync(dotGit) && !existsSync(join(dotGit, 'HEAD'))) {
    const gitDir = /^gitdir: (.+)$/m.exec(readFileSync(dotGit, 'utf8'))?.[1];
    if (gitDir) candidates.push(resolve(gitDir, '../../../../shared'));
  }
  return candidates.find((dir) => existsSync(dir)) ?? candidates[0];
}

const referenceDir = join(sharedDir(), 'fixtures/reference-text');
const hasReference = existsSync(join(referenceDir, 'tanzil-uthmani.txt'));

/**
 * The letters alone: vowel signs, Quranic annotation marks, tatweel and spaces dropped;
 * alif, ya, ta marbuta and hamza-seat variants folded together, as the scripts spell them differently.
 */
function letterSkeleton(text) {
  return text
    .normalize('NFC')
    .replace(/[\u064B-\u065F\u0670\u06D6-\u06ED\u0640\s]/gu, '')
    .replace(/[\u0622\u0623\u0625\u0671\u0672\u0673]/gu, '\u0627')
    .replace(/[\u0626\u0649\u06CC]/gu, '\u064A')
    .replace(/\u0624/gu, '\u0648')
    .replace(/\u0629/gu, '\u0647');
}

function readTanzil(name) {
  const verses = new Map();
  for (const line of readFileSync(join(referenceDir, name), 'utf8').split('\n')) {
    const m = /^(\d+)\|(\d+)\|(.*)$/.exec(line);
    if (m) verses.set(`${m[1]}:${m[2]}`, m[3]);
  }
  return verses;
}

/** Keys of the verses whose letters differ from the reference's. */
function skeletonMismatches(quran, reference) {
  const bismillah = letterSkeleton(reference.get('1:1'));
  const mismatches = [];
  for (const [chapter, verses] of Object.entries(quran)) {
    for (const v of verses) {
      let expected = letterSkeleton(reference.get(v.verse_key) ?? '');
      // Tanzil writes the bismillah in front of verse 1 of every chapter that has one.
      if (v.verse_number === 1 && chapter !== '1' && chapter !== '9' && expected.startsWith(bismillah)) {
        expected = expected.slice(bismillah.length);
      }
      if (letterSkeleton(v.text_uthmani) !== expected) mismatches.push(v.verse_key);
    }
  }
  return mismatches;
}

/** Keys of the verses whose words, joined by single spaces, are not the verse text. */
function wordJoinMismatches(quran) {
  return Object.values(quran)
    .flat()
    .filter(
      (v) =>
        v.words
          .filter((w) => w.char_type_name === 'word')
          .map((w) => w.text_uthmani)
          .join(' ') !== v.text_uthmani,
    )
    .map((v) => v.verse_key);
}

function verse(quran, key) {
  const [chapter, number] = key.split(':');
  return quran[chapter][Number(number) - 1];
}

describe.skipIf(!hasReference)('built-in text fidelity', () => {
  let quran;
  let tanzil;
  beforeAll(async () => {
    await buildDataFiles();
    quran = JSON.parse(gunzipSync(readFileSync(join(DEFAULT_OUT_DIR, 'quran-full.json.gz'))).toString('utf8'));
    tanzil = readTanzil('tanzil-uthmani.txt');
  });

  it("has the letters of Tanzil's Uthmani text in every verse", () => {
    expect(tanzil.size).toBe(6236);
    expect(skeletonMismatches(quran, tanzil)).toEqual([]);
  });

  it('has words that join with single spaces into every verse text', () => {
    expect(wordJoinMismatches(quran)).toEqual([]);
  });

  it('catches one changed letter and one changed word', () => {
    const copy = { ...quran, 2: structuredClone(quran['2']) };
    const ayatAlKursi = verse(copy, '2:255');
    const letter = ayatAlKursi.text_uthmani.indexOf('\u0644');
    ayatAlKursi.text_uthmani = `${ayatAlKursi.text_uthmani.slice(0, letter)}\u0646${ayatAlKursi.text_uthmani.slice(letter + 1)}`;
    expect(skeletonMismatches(copy, tanzil)).toEqual(['2:255']);
    expect(wordJoinMismatches(copy)).toEqual(['2:255']);

    const words = { ...quran, 1: structuredClone(quran['1']) };
    words['1'][1].words.pop();
    words['1'][1].words.splice(1, 1);
    expect(wordJoinMismatches(words)).toEqual(['1:2']);
  });

  it("keeps the package's text, dropping only the thin space inside 2:72's word", () => {
    const packaged = createRequire(import.meta.url)('quran-json/dist/quran_en.json');
    const changed = [];
    for (const chapter of packaged) {
      for (const v of chapter.verses) {
        if (verse(quran, `${chapter.id}:${v.id}`).text_uthmani !== v.text) changed.push(`${chapter.id}:${v.id}`);
      }
    }
    expect(changed).toEqual(['2:72']);
    const source = packaged[1].verses[71].text;
    expect(verse(quran, '2:72').text_uthmani).toBe(source.replace('\u2009', ''));
    // One word in the built-in text where a split on all white space would make two.
    const onSpaces = source.split(' ').length;
    expect(source.split(/\s+/u)).toHaveLength(onSpaces + 1);
    expect(verse(quran, '2:72').words.filter((w) => w.char_type_name === 'word')).toHaveLength(onSpaces);
  });

  it("keeps 11:41's U+065C where Tanzil writes U+06EA", () => {
    expect(verse(quran, '11:41').text_uthmani).toContain('\u065C');
    expect(verse(quran, '11:41').text_uthmani).not.toContain('\u06EA');
    expect(tanzil.get('11:41')).toContain('\u06EA');
  });
});
