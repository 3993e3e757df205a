import { existsSync, readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { render } from 'preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import wawoff2 from 'wawoff2';
import type { VerseRecord } from '../../content/types';
import { verseNumberOrnament } from '../readerText';
import { wordShaper } from './glyphShaper';
import { ShapedWord } from './ShapedText';

const amiriDir = '/usr/share/fonts/opentype/fonts-hosny-amiri';
const fontFiles: Record<string, string> = {
  '/fonts/AmiriQuran.ttf': `${amiriDir}/AmiriQuran.ttf`,
  '/fonts/Amiri-Regular.ttf': `${amiriDir}/Amiri-Regular.ttf`,
};
// The site ships Noto Nastaliq Urdu's shaping copy decompressed from the npm package's WOFF2.
const nastaliqFile = 'node_modules/@fontsource/noto-nastaliq-urdu/files/noto-nastaliq-urdu-arabic-400-normal.woff2';
const textFile = 'ui/data/quran-full.json.gz';
const missing = [...Object.values(fontFiles), nastaliqFile, textFile].find((file) => !existsSync(file));

let parsed: Record<string, VerseRecord[]> | null = null;
function builtInText(): Record<string, VerseRecord[]> {
  parsed ??= JSON.parse(gunzipSync(readFileSync(textFile)).toString('utf8')) as Record<string, VerseRecord[]>;
  return parsed;
}

// Words of 112:1 from the built-in text (the data tool's output).
function chapterWords(chapter: number, verse: number): string[] {
  const record = builtInText()[String(chapter)].find((v) => v.verse_number === verse);
  return (record?.words ?? []).filter((w) => w.char_type_name !== 'end').map((w) => w.text_uthmani ?? '');
}

beforeAll(() => {
  vi.stubGlobal('fetch', async (url: string) => {
    const path = new URL(url).pathname;
    if (path === '/fonts/NotoNastaliqUrdu-Regular.ttf')
      return new Response(Buffer.from(await wawoff2.decompress(readFileSync(nastaliqFile))));
    const file = fontFiles[path];
    return file ? new Response(readFileSync(file)) : new Response('', { status: 404 });
  });
});

describe.skipIf(missing)('word shaping with the bundled Amiri Quran', () => {
  let words: string[];
  beforeAll(() => {
    words = chapterWords(112, 1);
  });
  const view = document.createElement('div');
  document.body.appendChild(view);
  afterEach(() => render(null, view));

  it('keeps the vertical offsets the font gives its marks, and caches words and outlines', async () => {
    const shaper = await wordShaper('amiri');
    const runs = words.map((word) => shaper.shape(word));
    // The engine's fault lies exactly here: marks the font moves up or down off the baseline.
    expect(runs.some((run) => run.glyphs.some((glyph) => glyph.y !== 0))).toBe(true);
    for (const run of runs) {
      expect(run.upem).toBeGreaterThan(0);
      expect(run.advance).toBeGreaterThan(0);
      expect(run.glyphs.every((glyph) => glyph.ref.startsWith('#g-amiriQuran-'))).toBe(true);
    }
    expect(shaper.shape(words[0])).toBe(runs[0]);
    // One outline per distinct glyph, however often it is used.
    const refs = new Set(runs.flatMap((run) => run.glyphs.map((glyph) => glyph.ref)));
    const paths = document.querySelectorAll('.shaped-glyph-defs path');
    expect(paths.length).toBe(refs.size);
    for (const ref of refs) expect(document.querySelector(ref)?.getAttribute('d')).toMatch(/^M/);
    expect(await wordShaper('amiri')).toBe(shaper);
  });

  it('shapes a word the first font cannot draw with the next font of the stack', async () => {
    const shaper = await wordShaper('amiri');
    // U+065E (open fathatan) is missing from Amiri Quran; Amiri has it.
    const letter = words[0].slice(0, 1);
    const run = shaper.shape(letter + String.fromCodePoint(0x65e));
    expect(run.glyphs.every((glyph) => glyph.ref.startsWith('#g-amiri-'))).toBe(true);
  });

  it('keeps the digits of a verse number left to right inside the right-to-left ornament', async () => {
    const shaper = await wordShaper('amiri');
    const ornament = shaper.shape(verseNumberOrnament(12));
    const digit = (n: number) => shaper.shape(verseNumberOrnament(n).slice(1, -1)).glyphs[0].ref;
    expect(ornament.glyphs.map((glyph) => glyph.ref).slice(1, 3)).toEqual([digit(1), digit(2)]);
    const xs = ornament.glyphs.map((glyph) => glyph.x);
    expect(xs).toEqual([...xs].sort((a, b) => a - b));
  });

  it('draws a word as glyph references with its text kept in the page for find, copy and readers', async () => {
    const shaper = await wordShaper('amiri');
    const run = shaper.shape(words[1]);
    render(<ShapedWord text={words[1]} run={run} />, view);
    expect(view.textContent).toBe(words[1]);
    const svg = view.querySelector('svg.shaped-glyphs');
    expect(svg?.getAttribute('aria-hidden')).toBe('true');
    // The drawing is as wide as the word's advance, in em so text size settings apply.
    expect(svg?.getAttribute('viewBox')).toBe(`0 ${-run.upem} ${run.advance} ${run.upem}`);
    expect((svg as SVGElement | null)?.style.width).toBe(`${run.advance / run.upem}em`);
    const uses = [...view.querySelectorAll('svg.shaped-glyphs use')];
    expect(uses.map((use) => use.getAttribute('href'))).toEqual(run.glyphs.map((glyph) => glyph.ref));
    expect(uses.map((use) => Number(use.getAttribute('y')))).toEqual(run.glyphs.map((glyph) => -glyph.y + 0));
  });

  it('leaves the text to the engine until the word is shaped', () => {
    render(<ShapedWord text={words[1]} run={null} />, view);
    expect(view.innerHTML).toBe(words[1]);
  });
});

describe.skipIf(missing)('word shaping of IndoPak text', () => {
  it('draws in Noto Nastaliq Urdu, stacked off the baseline, and a word it lacks a mark for in the chosen font', async () => {
    const shaper = await wordShaper('amiri', 'indopak');
    expect(await wordShaper('amiri')).not.toBe(shaper);
    const words = builtInText()['112'][0].words.filter((w) => w.char_type_name !== 'end');
    const drawn = words.map((w) => shaper.shape(w.text_uthmani));
    for (const run of drawn) expect(run.glyphs.every((glyph) => glyph.ref.startsWith('#g-nastaliq-'))).toBe(true);
    // Nastaliq joins letters on a slope: most glyphs sit above or below the baseline.
    expect(drawn.flatMap((run) => run.glyphs).filter((glyph) => glyph.y !== 0).length).toBeGreaterThan(words.length);
    // U+06DA (small high jeem), a Quranic pause mark Nastaliq Urdu has no glyph for.
    const marked = Object.values(builtInText())
      .flatMap((verses) => verses.flatMap((v) => v.words))
      .find((w) => w.text_uthmani.includes('\u06DA'));
    const fallback = shaper.shape(marked!.text_uthmani);
    expect(fallback.glyphs.every((glyph) => glyph.ref.startsWith('#g-amiriQuran-'))).toBe(true);
  });
});
