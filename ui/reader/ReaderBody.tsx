import { memo } from 'preact/compat';
import { useCallback, useMemo } from 'preact/hooks';
import type { SettingsRecord } from '../appearance/settings';
import type { ChapterRecord, VerseRecord } from '../content/types';
import type { StringTable } from '../i18n/strings';
import { MushafFolio } from './MushafFolio';
import { isGlyphPage, pageHasVerse, type MushafPage } from './mushafPages';
import type { PlayerNodes } from './playerNodes';
import { useProgressiveCount } from './progressiveCount';
import { VerseRow, type OpenFootnote, type VerseRowActions } from './VerseRow';

/**
 * Rows from this index on (and folios from DEFERRED_FOLIO_FROM) may skip layout off screen; the
 * ones before them, a tall window's worth, are drawn with the first frame and the rest after it.
 */
const DEFERRED_ROW_FROM = 10;
const DEFERRED_FOLIO_FROM = 2;

export interface VerseStreamProps {
  verses: readonly VerseRecord[];
  strings: StringTable;
  wordsLabel: string;
  settings: Pick<SettingsRecord, 'arabicScript' | 'showWordByWord' | 'showTransliteration' | 'showTranslations'>;
  bookmarkKeys: ReadonlySet<string>;
  noteKeys: ReadonlySet<string>;
  copiedVerseKey: string | null;
  footnote: OpenFootnote | null;
  nodes: PlayerNodes;
  actions: VerseRowActions;
  /** Memorization mode's state, or null while it is off. */
  memorize?: StreamMemorize | null;
}

export interface StreamMemorize {
  hints: boolean;
  revealed: Readonly<Record<string, number>>;
  memorized: ReadonlySet<string>;
  listening: string | null;
  keysHintId: string;
}

export const VerseStream = memo(function VerseStream(props: VerseStreamProps) {
  const { settings, verses, memorize } = props;
  const indexOf = useCallback((key: string) => verses.findIndex((v) => v.verse_key === key), [verses]);
  // Another chapter starts over; the same chapter's verses anew (say, other translations) keep
  // the rows drawn so far, so the page does not shrink under the reader.
  const chapterKey = verses[0]?.verse_key.split(':')[0] ?? '';
  const count = useProgressiveCount(verses.length, DEFERRED_ROW_FROM, chapterKey, indexOf);
  return (
    <div class="verse-stream">
      {verses.slice(0, count).map((verse, index) => (
        <VerseRow
          key={verse.verse_key}
          verse={verse}
          strings={props.strings}
          wordsLabel={props.wordsLabel}
          script={settings.arabicScript}
          showWordByWord={settings.showWordByWord}
          showTransliteration={settings.showTransliteration}
          showTranslations={settings.showTranslations}
          isBookmarked={props.bookmarkKeys.has(verse.verse_key)}
          hasNote={props.noteKeys.has(verse.verse_key)}
          isCopied={props.copiedVerseKey === verse.verse_key}
          footnote={props.footnote?.verseKey === verse.verse_key ? props.footnote : null}
          isDeferred={index >= DEFERRED_ROW_FROM}
          nodes={props.nodes}
          actions={props.actions}
          {...(memorize && {
            revealed: memorize.revealed[verse.verse_key] ?? 0,
            hints: memorize.hints,
            isMemorized: memorize.memorized.has(verse.verse_key),
            isReciting: memorize.listening === verse.verse_key,
            keysHintId: memorize.keysHintId,
          })}
        />
      ))}
    </div>
  );
});

export interface PageStackProps {
  pages: readonly MushafPage[];
  surah: ChapterRecord;
  strings: StringTable;
  script: string;
  activeVerseKey: string | null;
  /** Grows as page fonts arrive; part of the props so the stack redraws then. */
  fontVersion: number;
  isPageFontLoaded: (page: number) => boolean;
  nodes: PlayerNodes;
  onPlayFromVerse: (verseKey: string) => void;
}

export const PageStack = memo(function PageStack(props: PageStackProps) {
  const { pages } = props;
  const pageOfVerse = useMemo(() => {
    const index = new Map<string, number>();
    pages.forEach((page, i) => {
      for (const line of page.lines) {
        for (const token of line.tokens) if (!index.has(token.verseKey)) index.set(token.verseKey, i);
      }
    });
    return index;
  }, [pages]);
  const indexOf = useCallback((key: string) => pageOfVerse.get(key) ?? -1, [pageOfVerse]);
  const count = useProgressiveCount(pages.length, DEFERRED_FOLIO_FROM, props.surah.id, indexOf);
  return (
    <div class="mushaf-stack">
      {pages.slice(0, count).map((page, index) => (
        <MushafFolio
          key={page.pageNumber}
          page={page}
          surah={props.surah}
          strings={props.strings}
          script={props.script}
          isFirst={index === 0}
          isDeferred={index >= DEFERRED_FOLIO_FROM}
          isGlyph={isGlyphPage(page, props.script, props.isPageFontLoaded(page.pageNumber))}
          activeVerseKey={pageHasVerse(page, props.activeVerseKey) ? props.activeVerseKey : null}
          nodes={props.nodes}
          onPlayFromVerse={props.onPlayFromVerse}
        />
      ))}
    </div>
  );
});
