import type { VerseRecord, WordRecord } from '../content/types';

export interface MushafToken {
  word: WordRecord;
  verseKey: string;
  verseNumber: number;
}

export interface MushafLine {
  lineNumber: number;
  tokens: MushafToken[];
}

export interface MushafPage {
  pageNumber: number;
  juzNumber: number;
  lines: MushafLine[];
}

/**
 * Lays the chapter's words out on their Mushaf pages and lines. Words without a line number
 * (the built-in text has none) all land on line 1, so such a page is one flowing line.
 */
export function buildMushafPages(verses: readonly VerseRecord[]): MushafPage[] {
  const pages = new Map<number, { juzNumber: number; lines: Map<number, MushafToken[]> }>();
  for (const verse of verses) {
    for (const word of verse.words ?? []) {
      const pageNumber = word.v2_page || word.page_number || verse.page_number || 1;
      const lineNumber = word.line_number || 1;
      let page = pages.get(pageNumber);
      if (!page) {
        page = { juzNumber: verse.juz_number, lines: new Map() };
        pages.set(pageNumber, page);
      }
      let line = page.lines.get(lineNumber);
      if (!line) {
        line = [];
        page.lines.set(lineNumber, line);
      }
      line.push({ word, verseKey: verse.verse_key, verseNumber: verse.verse_number });
    }
  }
  return [...pages.entries()]
    .sort(([a], [b]) => a - b)
    .map(([pageNumber, page]) => ({
      pageNumber,
      juzNumber: page.juzNumber,
      lines: [...page.lines.entries()].sort(([a], [b]) => a - b).map(([lineNumber, tokens]) => ({ lineNumber, tokens })),
    }));
}

/** Glyph drawing needs the Uthmani script, the page's font, and at least one glyph code. */
export function isGlyphPage(page: MushafPage, script: string, isFontLoaded: boolean): boolean {
  return script === 'uthmani' && isFontLoaded && page.lines.some((line) => line.tokens.some((token) => Boolean(token.word.code_v2)));
}

/** Whether any word of the page belongs to the verse. */
export function pageHasVerse(page: MushafPage, verseKey: string | null): boolean {
  if (!verseKey) return false;
  return page.lines.some((line) => line.tokens.some((token) => token.verseKey === verseKey));
}
