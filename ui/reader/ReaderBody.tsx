import { memo } from 'preact/compat';
import type { SettingsRecord } from '../appearance/settings';
import type { ChapterRecord, VerseRecord } from '../content/types';
import type { StringTable } from '../i18n/strings';
import { MushafFolio } from './MushafFolio';
import { isGlyphPage, pageHasVerse, type MushafPage } from './mushafPages';
import type { PlayerNodes } from './playerNodes';
import { VerseRow, type OpenFootnote, type VerseRowActions } from './VerseRow';

/** Rows from this index on (and folios from DEFERRED_FOLIO_FROM) may skip layout off screen. */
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
}

export const VerseStream = memo(function VerseStream(props: VerseStreamProps) {
  const { settings } = props;
  return (
    <div class="verse-stream">
      {props.verses.map((verse, index) => (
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
  return (
    <div class="mushaf-stack">
      {props.pages.map((page, index) => (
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
