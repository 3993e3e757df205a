// The measure of the window-against-Chromium verse test, on drawn test lines: what it must let
// pass (lighter strokes, a baseline a pixel off) and what it must catch (marks or letters
// drawn lower, a lost word).
import { describe, expect, it } from 'vitest';
import { PNG } from 'pngjs';
import { inkDifferences, inkRows } from '../e2e/lib/ink.mjs';

const LIMITS = { profile: 0.12, lowerShare: 0.06, inkRatio: [0.88, 1.12] };
const LINE = { width: 200, height: 60 };

/** A white line box with dark blocks: words as { x, y, w, h } and a grey level. */
function drawLine(words, grey = 0) {
  const png = new PNG(LINE);
  png.data.fill(255);
  for (const { x, y, w, h } of words) {
    for (let py = y; py < y + h; py++) {
      for (let px = x; px < x + w; px++) {
        const i = (py * LINE.width + px) * 4;
        png.data[i] = png.data[i + 1] = png.data[i + 2] = grey;
      }
    }
  }
  return inkRows(png, { x: 0, y: 0, ...LINE });
}

// Four words: letters on the baseline and a mark above each.
const word = (x, dy = 0, markDy = 0) => [
  { x, y: 30 + dy, w: 30, h: 14 },
  { x: x + 9, y: 18 + markDy, w: 12, h: 6 },
];
// `shifted` is the index of the word drawn off its place, or 'all'.
const words = (n = 4, shifted = -1, dy = 0, markDy = 0) =>
  Array.from({ length: n }, (_, i) => {
    const off = shifted === 'all' || i === shifted;
    return word(10 + i * 45, off ? dy : 0, off ? markDy : 0);
  }).flat();
const page = (lines) => lines.map((rows, i) => ({ key: `1:${i + 1}`, lines: [rows] }));
const reference = page([drawLine(words()), drawLine(words()), drawLine(words())]);

describe('ink comparison of two drawings of the same verses', () => {
  it.each([
    ['the same drawing', () => drawLine(words())],
    ['lighter strokes on every verse', () => drawLine(words(), 40)],
    ['the baseline a pixel lower', () => drawLine(words(4, -1).map((b) => ({ ...b, y: b.y + 1 })))],
  ])('lets pass %s', (_, drawn) => {
    const other = page([drawn(), drawn(), drawn()]);
    expect(inkDifferences(other, reference, LIMITS)).toEqual([]);
  });

  it.each([
    ['one word drawn 12 px below its mark', words(4, 1, 12, 0)],
    ['the marks of every word 10 px higher', words(4, 'all', 0, -10)],
    ['a word lost', words(3)],
  ])('catches %s', (_, broken) => {
    const other = page([drawLine(words()), drawLine(broken), drawLine(words())]);
    const faults = inkDifferences(other, reference, LIMITS);
    expect(faults.length).toBeGreaterThan(0);
    expect(faults.every((f) => f.startsWith('1:2'))).toBe(true);
  });

  it.each([
    ['wraps to two more lines', [words(2), words(1), words(1)], true],
    ['wraps to one more line with a word lost', [words(2), words(1)], true],
    ['wraps to one more line with all its ink', [words(2), words(2)], false],
  ])('judges a verse that %s by its line count and ink', (_, lines, fails) => {
    const other = [reference[0], { key: '1:2', lines: lines.map((l) => drawLine(l)) }, reference[2]];
    const faults = inkDifferences(other, reference, LIMITS);
    expect(faults.length > 0).toBe(fails);
    expect(faults.every((f) => f.startsWith('1:2: '))).toBe(true);
  });
});
