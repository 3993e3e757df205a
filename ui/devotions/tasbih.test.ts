import { describe, expect, it } from 'vitest';
import { COMPLETE_TONE_HZ, TAP_TONE_HZ, tapEntry, tapTasbih } from './tasbih';
import { fixtureVerses } from '../search/chapterFixture.testutil';
import { adhkarCollection, tasbihPresets, zikrCategories } from './adhkar';

describe('tasbih tap', () => {
  it('chimes high on each whole cycle and keeps counting past it', () => {
    const akbar = tasbihPresets.find((p) => p.id === 'akbar')!;
    let counter = 0;
    const taps = Array.from({ length: 35 }, () => {
      const tap = tapTasbih(counter, akbar.target);
      counter = tap.counter;
      return tap;
    });
    expect(akbar.target).toBe(34);
    expect(taps[32]).toEqual({ counter: 33, isCycleEnd: false, toneHz: TAP_TONE_HZ });
    expect(taps[33]).toEqual({ counter: 34, isCycleEnd: true, toneHz: COMPLETE_TONE_HZ });
    expect(taps[34]).toEqual({ counter: 35, isCycleEnd: false, toneHz: TAP_TONE_HZ });
  });

  it('marks every multiple of the target', () => {
    expect([33, 66, 99].map((n) => tapTasbih(n - 1, 33).isCycleEnd)).toEqual([true, true, true]);
  });
});

describe('entry tap', () => {
  it('completes an entry exactly once', () => {
    expect(tapEntry(5, 7)).toEqual({ count: 6, isComplete: false });
    expect(tapEntry(6, 7)).toEqual({ count: 7, isComplete: true });
    expect(tapEntry(7, 7)).toBeNull();
    expect(tapEntry(0, 1)).toEqual({ count: 1, isComplete: true });
  });
});

describe('adhkar collection', () => {
  it('holds 18 entries with unique ids, in category order, each counted at least once', () => {
    expect(adhkarCollection).toHaveLength(18);
    expect(new Set(adhkarCollection.map((e) => e.id)).size).toBe(18);
    const order = zikrCategories.map((c) => c.id);
    const indices = adhkarCollection.map((e) => order.indexOf(e.category));
    expect(indices.every((i, n) => i >= 0 && (n === 0 || i >= indices[n - 1]))).toBe(true);
    expect(adhkarCollection.every((e) => Number.isInteger(e.targetCount) && e.targetCount >= 1)).toBe(true);
    expect(adhkarCollection.every((e) => e.arabic && e.transliteration && e.translation && e.reference)).toBe(true);
  });

  it('quotes each verse it cites as a run of the built-in words, a star between two verses', () => {
    const cited = adhkarCollection.flatMap((e) => {
      const match = /^Surah [^·]* (\d+):(\d+)(?:–(\d+))?/.exec(e.reference);
      return match ? [{ entry: e, chapter: Number(match[1]), first: Number(match[2]), last: Number(match[3] ?? match[2]) }] : [];
    });
    expect(cited.map((c) => c.entry.id)).toEqual(['m-4', 'd-1', 'd-2', 'd-3', 'd-4']);
    const text = fixtureVerses(...cited.map((c) => c.chapter));
    for (const { entry, chapter, first, last } of cited) {
      const verses = text[chapter].slice(first - 1, last);
      const parts = entry.arabic.split(' * ');
      expect(parts, entry.id).toHaveLength(verses.length);
      parts.forEach((part, i) => {
        const words = verses[i].words.filter((w) => w.char_type_name !== 'end').map((w) => w.text_uthmani);
        const start = words.indexOf(part.split(' ')[0]);
        expect(start, entry.id).toBeGreaterThanOrEqual(0);
        expect(words.slice(start, start + part.split(' ').length).join(' '), entry.id).toBe(part);
      });
    }
  });
});
