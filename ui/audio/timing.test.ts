import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import { activeWordAt, findTimestampAt, verseNumberOf } from './timing';
import type { VerseTiming } from './types';

const entries = (starts: number[]): VerseTiming[] => starts.map((from, i) => ({ verse_key: `2:${i + 1}`, timestamp_from: from }));

describe('findTimestampAt', () => {
  const list = entries([1000, 5000, 9000]);
  it.each([
    { t: 0, key: '2:1' },
    { t: 999, key: '2:1' },
    { t: 1000, key: '2:1' },
    { t: 4999, key: '2:1' },
    { t: 5000, key: '2:2' },
    { t: 9000, key: '2:3' },
    { t: 1e9, key: '2:3' },
  ])('at $t ms gives $key', ({ t, key }) => expect(findTimestampAt(list, t)?.verse_key).toBe(key));

  it('gives none for an empty list', () => expect(findTimestampAt([], 10)).toBeNull());

  it('agrees with a linear scan for the last start at or before the position', () => {
    fc.assert(
      fc.property(fc.array(fc.nat(100_000), { minLength: 1, maxLength: 300 }), fc.nat(110_000), (raw, t) => {
        const list = entries([...raw].sort((a, b) => a - b));
        let expected = list[0];
        for (const e of list) if (e.timestamp_from <= t) expected = e;
        expect(findTimestampAt(list, t)).toBe(expected);
      }),
    );
  });
});

describe('activeWordAt', () => {
  const verse = (segments: number[][]): VerseTiming => ({ verse_key: '2:255', timestamp_from: 0, segments });
  it.each([
    {
      name: 'a 300 ms gap',
      segments: [
        [1, 0, 400],
        [2, 700, 900],
      ],
      t: 500,
      word: null,
    },
    {
      name: 'a 200 ms gap',
      segments: [
        [1, 0, 400],
        [2, 600, 900],
      ],
      t: 500,
      word: '2:255:1',
    },
    {
      name: 'exactly 250 ms',
      segments: [
        [1, 0, 400],
        [2, 650, 900],
      ],
      t: 500,
      word: null,
    },
    {
      name: 'a segment start',
      segments: [
        [1, 0, 400],
        [2, 600, 900],
      ],
      t: 600,
      word: '2:255:2',
    },
    {
      name: 'a segment end',
      segments: [
        [1, 0, 400],
        [2, 600, 900],
      ],
      t: 400,
      word: '2:255:1',
    },
    { name: 'before the first', segments: [[1, 100, 400]], t: 50, word: null },
    { name: 'after the last', segments: [[1, 0, 400]], t: 450, word: null },
    {
      name: 'a malformed entry',
      segments: [
        [1, 0],
        [2, 100, 400],
      ],
      t: 200,
      word: '2:255:2',
    },
    { name: 'no segments', segments: [], t: 10, word: null },
  ])('with $name gives $word', ({ segments, t, word }) => expect(activeWordAt(verse(segments), t)).toBe(word));

  it('accepts a missing segment list', () => expect(activeWordAt({ verse_key: '1:1', timestamp_from: 0 }, 5)).toBeNull());
});

it.each([
  { key: '2:255', n: 255 },
  { key: '114:6', n: 6 },
])('verse number of $key is $n', ({ key, n }) => expect(verseNumberOf(key)).toBe(n));
