import { describe, expect, it } from 'vitest';
import { directJumpTarget, isVerseSearchQuery, matchChapters } from './searchQuery';
import { fixtureChapter, fixtureChapters } from './chapterFixture.testutil';

const baqarah = fixtureChapter(2).name_simple;
const kahf = fixtureChapter(18).name_simple;

describe('direct jump', () => {
  it.each([
    { query: '2:255', target: { chapterId: 2, verseNumber: 255, label: `${baqarah} 2:255` } },
    { query: '2-255', target: { chapterId: 2, verseNumber: 255, label: `${baqarah} 2:255` } },
    { query: '2 - 255', target: { chapterId: 2, verseNumber: 255, label: `${baqarah} 2:255` } },
    { query: '  2 :255 ', target: { chapterId: 2, verseNumber: 255, label: `${baqarah} 2:255` } },
    { query: '2:286', target: { chapterId: 2, verseNumber: 286, label: `${baqarah} 2:286` } },
    { query: '18', target: { chapterId: 18, label: `18. ${kahf}` } },
    { query: '114', target: { chapterId: 114, label: `114. ${fixtureChapter(114).name_simple}` } },
  ])('$query jumps to $target.label', ({ query, target }) => {
    expect(directJumpTarget(query, fixtureChapters)).toEqual(target);
  });

  it.each(['2:287', '2:0', '0:1', '115:1', '0', '115', '1234', '2:1000', '2::5', 'kahf', ''])(
    '%j gives no jump (a bad verse key does not fall back to its chapter)',
    (query) => expect(directJumpTarget(query, fixtureChapters)).toBeNull(),
  );

  it('gives no jump before the chapter list has loaded', () => {
    expect(directJumpTarget('2:255', [])).toBeNull();
    expect(directJumpTarget('18', [])).toBeNull();
  });
});

describe('chapter matches', () => {
  it('shows the first 8 chapters for an empty query', () => {
    expect(matchChapters('  ', fixtureChapters).map((c) => c.id)).toEqual([1, 2, 3, 4, 5, 6, 7, 8]);
  });

  it('matches the simple name without case, the Arabic name and the translated name', () => {
    expect(matchChapters('KAHF', fixtureChapters).map((c) => c.id)).toEqual([18]);
    expect(matchChapters(fixtureChapter(18).name_arabic, fixtureChapters).map((c) => c.id)).toEqual([18]);
    expect(matchChapters('the cave', fixtureChapters).map((c) => c.id)).toEqual([18]);
  });

  it('keeps at most 6 matches in chapter order', () => {
    const all = fixtureChapters.filter((c) => c.name_simple.toLowerCase().includes('al'));
    expect(all.length).toBeGreaterThan(6);
    expect(matchChapters('al', fixtureChapters)).toEqual(all.slice(0, 6));
  });
});

describe('verse search eligibility', () => {
  it.each([
    { query: 'kahf', searches: true },
    { query: '2 - 255', searches: true },
    { query: 'mercy and patience', searches: true },
    { query: 'ab', searches: false },
    { query: ' ab ', searches: false },
    { query: '2:255', searches: false },
    { query: '2-255', searches: false },
    { query: '255', searches: false },
    { query: '', searches: false },
  ])('$query → $searches', ({ query, searches }) => expect(isVerseSearchQuery(query)).toBe(searches));
});
