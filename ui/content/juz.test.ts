// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { chaptersInJuz, juzIndex, juzStartPages } from './juz';
import { readGeneratedChapters } from './testing/generatedData';

const chapters = readGeneratedChapters('en');
const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe('chaptersInJuz', () => {
  it.each([
    { juz: 1, ids: [1, 2] },
    { juz: 2, ids: [2] },
    { juz: 3, ids: [2, 3] },
    { juz: 26, ids: range(45, 51) },
    { juz: 30, ids: range(78, 114) },
    { juz: 0, ids: [1, 2] },
    { juz: 31, ids: range(78, 114) },
    { juz: -4, ids: [1, 2] },
    { juz: Number.NaN, ids: [1, 2] },
  ])('juz $juz holds chapters $ids', ({ juz, ids }) => {
    expect(chaptersInJuz(juz, chapters)).toEqual(ids);
  });

  it('gives the last juz 37 chapters', () => expect(chaptersInJuz(30, chapters)).toHaveLength(37));

  it('answers in the order of the list it is given', () => {
    expect(chaptersInJuz(1, [...chapters].reverse())).toEqual([2, 1]);
    expect(chaptersInJuz(1, [])).toEqual([]);
  });

  it('lists every chapter for at least one juz', () => {
    const listed = new Set(range(1, 30).flatMap((juz) => chaptersInJuz(juz, chapters)));
    expect(listed.size).toBe(114);
  });
});

describe('juz tables', () => {
  it('hold 30 juz and 31 ascending start pages ending one past page 604', () => {
    expect(juzIndex.map((j) => j.juz)).toEqual(range(1, 30));
    expect(juzStartPages).toHaveLength(31);
    expect(juzStartPages.every((p, i) => i === 0 || p > juzStartPages[i - 1])).toBe(true);
    expect([juzStartPages[0], juzStartPages[30]]).toEqual([1, 605]);
  });

  it('write every number of an Arabic label in Arabic-Indic digits', () => {
    for (const { labelEn, labelAr } of juzIndex) {
      expect(labelAr).not.toMatch(/[0-9]/);
      const western = labelEn.match(/\d+/g)!.join(' ');
      const indic = labelAr
        .match(/[\u0660-\u0669]+/g)!
        .map((d) => d.replace(/./g, (c) => String(c.charCodeAt(0) - 0x0660)))
        .join(' ');
      expect(indic).toBe(western);
    }
  });
});
