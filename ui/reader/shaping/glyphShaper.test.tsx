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

  it('keeps the vertical offsets the font gives its marks in each word path, and caches words', async () => {
    const shaper = await wordShaper('amiri');
    const runs = words.map((word) => shaper.shape(word));
    // The engine's fault lies exactly here: marks the font moves up or down off the baseline.
    expect(runs.some((run) => run.glyphs.some((glyph) => glyph.y !== 0))).toBe(true);
    for (const run of runs) {
      expect(run.face).toBe('amiriQuran');
      expect(run.upem).toBeGreaterThan(0);
      expect(run.advance).toBeGreaterThan(0);
      expect(run.path).toMatch(/^M /);
      // Page coordinates: the ink lies inside the word's box, which the drawing's viewBox spans
      // from one em above the baseline; marks may reach a little beyond it.
      const numbers = run.path
        .split(' ')
        .filter((part) => !/^[MLQCZ]$/.test(part))
        .map(Number);
      const xs = numbers.filter((_, i) => i % 2 === 0);
      const ys = numbers.filter((_, i) => i % 2 === 1);
      expect(Math.min(...xs)).toBeGreaterThan(-run.upem / 4);
      expect(Math.max(...xs)).toBeLessThan(run.advance + run.upem / 4);
      expect(Math.min(...ys)).toBeGreaterThan(-run.upem * 1.5);
      expect(Math.min(...ys)).toBeLessThan(0);
    }
    expect(shaper.shape(words[0])).toBe(runs[0]);
    expect(await wordShaper('amiri')).toBe(shaper);
  });

  it('shapes a word the first font cannot draw with the next font of the stack', async () => {
    const shaper = await wordShaper('amiri');
    // U+065E (open fathatan) is missing from Amiri Quran; Amiri has it.
    const letter = words[0].slice(0, 1);
    const run = shaper.shape(letter + String.fromCodePoint(0x65e));
    expect(run.face).toBe('amiri');
  });

  it('keeps the digits of a verse number left to right inside the right-to-left ornament', async () => {
    const shaper = await wordShaper('amiri');
    const ornament = shaper.shape(verseNumberOrnament(12));
    const digit = (n: number) => shaper.shape(verseNumberOrnament(n).slice(1, -1)).glyphs[0].glyph;
    expect(ornament.glyphs.map((glyph) => glyph.glyph).slice(1, 3)).toEqual([digit(1), digit(2)]);
    const xs = ornament.glyphs.map((glyph) => glyph.x);
    expect(xs).toEqual([...xs].sort((a, b) => a - b));
    // Each glyph's outline sits in the word's path moved to its place: the digit drawn alone,
    // shifted by where the ornament puts it, is part of the ornament's path.
    const alone = shaper.shape(verseNumberOrnament(1).slice(1, -1));
    const [placed, own] = [ornament.glyphs[1], alone.glyphs[0]];
    let n = 0;
    const moved = alone.path
      .split(' ')
      .map((part) => (/^[MLQCZ]$/.test(part) ? part : String(Number(part) + (n++ % 2 === 0 ? placed.x - own.x : own.y - placed.y))))
      .join(' ');
    expect(ornament.path).toContain(moved);
  });

  it('draws a word as one path with its text kept in the page for find, copy and readers', async () => {
    const shaper = await wordShaper('amiri');
    const run = shaper.shape(words[1]);
    render(<ShapedWord text={words[1]} run={run} />, view);
    expect(view.textContent).toBe(words[1]);
    const svg = view.querySelector('svg.shaped-glyphs');
    expect(svg?.getAttribute('aria-hidden')).toBe('true');
    // The drawing is as wide as the word's advance, in em so text size settings apply.
    expect(svg?.getAttribute('viewBox')).toBe(`0 ${-run.upem} ${run.advance} ${run.upem}`);
    expect((svg as SVGElement | null)?.style.width).toBe(`${run.advance / run.upem}em`);
    expect([...(svg?.children ?? [])].map((child) => child.tagName)).toEqual(['path']);
    expect(svg?.querySelector('path')?.getAttribute('d')).toBe(run.path);
    expect(svg?.getAttribute('data-face')).toBe('amiriQuran');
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
    for (const run of drawn) expect(run.face).toBe('nastaliq');
    // Nastaliq joins letters on a slope: most glyphs sit above or below the baseline.
    expect(drawn.flatMap((run) => run.glyphs).filter((glyph) => glyph.y !== 0).length).toBeGreaterThan(words.length);
    // U+06DA (small high jeem), a Quranic pause mark Nastaliq Urdu has no glyph for.
    const marked = Object.values(builtInText())
      .flatMap((verses) => verses.flatMap((v) => v.words))
      .find((w) => w.text_uthmani.includes('\u06DA'));
    const fallback = shaper.shape(marked!.text_uthmani);
    expect(fallback.face).toBe('amiriQuran');
  });
});
