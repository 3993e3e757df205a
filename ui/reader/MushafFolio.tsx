import { memo } from 'preact/compat';
import { handleWordKeys } from './wordKeys';
import { useRef } from 'preact/hooks';
import type { ChapterRecord } from '../content/types';
import type { StringTable } from '../i18n/strings';
import type { MushafPage, MushafToken } from './mushafPages';
import type { PlayerNodes } from './playerNodes';
import { bismillahText, drawnScript, isEndMarker, surahCartouchePrefix, verseNumberOrnament, wordTextForScript } from './readerText';
import type { ShapedRun } from './shaping/glyphShaper';
import { ShapedLine, ShapedWord } from './shaping/ShapedText';
import { useShapedRuns } from './shaping/useShapedRuns';

export interface MushafFolioProps {
  page: MushafPage;
  surah: ChapterRecord;
  strings: StringTable;
  script: string;
  isFirst: boolean;
  isDeferred: boolean;
  isGlyph: boolean;
  /** The active verse when this page holds it, else null, so other pages keep their render. */
  activeVerseKey: string | null;
  nodes: PlayerNodes;
  onPlayFromVerse: (verseKey: string) => void;
}

export const MushafFolio = memo(function MushafFolio(props: MushafFolioProps) {
  const { page, surah, strings } = props;
  // Text mode draws its words from the page's own shaping where the engine needs it; the
  // per-page Mushaf fonts are drawn by the engine.
  const sectionRef = useRef<HTMLElement>(null);
  const tokens = page.lines.flatMap((line) => line.tokens);
  const texts = props.isGlyph ? [] : tokens.map((token) => tokenText(token, props.script));
  // The page's lines are IndoPak only when all of their words are; glyph pages draw no text.
  const words = tokens.map((token) => token.word);
  const drawn = props.isGlyph ? 'uthmani' : drawnScript(words, props.script);
  const shaped = useShapedRuns(texts, sectionRef, drawn);
  const runs = new Map(shaped ? tokens.map((token, i) => [token, shaped[i]]) : []);
  const classes = ['mushaf-folio', props.isGlyph ? 'is-glyph' : 'is-text', props.isDeferred ? 'reader-deferred' : '']
    .filter(Boolean)
    .join(' ');
  const lineStyle = props.isGlyph ? { fontFamily: `'qcf-p${page.pageNumber}', var(--font-quran)` } : undefined;
  return (
    <section
      ref={sectionRef}
      class={classes}
      data-shaped={shaped ? 'true' : undefined}
      data-page={page.pageNumber}
      aria-label={`${strings.page} ${page.pageNumber}`}
    >
      <header class="folio-head">
        <span>
          {strings.juz} {page.juzNumber}
        </span>
        <span lang="ar" dir="rtl">
          {surah.name_arabic}
        </span>
      </header>
      {props.isFirst && (
        <div class="folio-opening" lang="ar" dir="rtl">
          <div class="folio-cartouche">
            {surahCartouchePrefix}
            {surah.name_arabic}
          </div>
          {surah.bismillah_pre && (
            <div class="folio-bismillah">
              <ShapedLine text={bismillahText} />
            </div>
          )}
        </div>
      )}
      {/* One tab stop per page: it scrolls sideways when glyph lines are wider than the folio,
          and the arrows walk its words, Enter playing from the word's verse. */}
      <div
        class="folio-lines"
        lang="ar"
        dir="rtl"
        data-script={drawn === 'indopak' ? drawn : undefined}
        tabIndex={0}
        data-own-arrows=""
        onKeyDown={(event) =>
          handleWordKeys(event, '.mushaf-word', (word) => {
            const verseKey = word.getAttribute('data-verse');
            if (verseKey) props.onPlayFromVerse(verseKey);
          })
        }
      >
        {page.lines.map((line) => (
          <div key={line.lineNumber} class="folio-line" data-line={line.lineNumber} style={lineStyle}>
            {line.tokens.map((token) => (
              <Token key={token.word.id} token={token} run={runs.get(token)} {...props} />
            ))}
          </div>
        ))}
      </div>
      <footer class="folio-foot">{page.pageNumber}</footer>
    </section>
  );
});

function tokenText(token: MushafToken, script: string): string {
  return isEndMarker(token.word) ? verseNumberOrnament(token.verseNumber) : wordTextForScript(token.word, script);
}

function Token({
  token,
  run,
  isGlyph,
  script,
  activeVerseKey,
  nodes,
  onPlayFromVerse,
}: MushafFolioProps & { token: MushafToken; run: ShapedRun | undefined }) {
  const { word, verseKey } = token;
  const glyph = isGlyph && word.code_v2 ? word.code_v2 : null;
  if (isEndMarker(word)) {
    return glyph ? (
      <span class="mushaf-end is-glyph">{glyph}</span>
    ) : (
      <span class="mushaf-end">
        <ShapedWord text={tokenText(token, script)} run={run} />{' '}
      </span>
    );
  }
  return (
    <span
      // A jump looks the verse up by this id; here the verse's first word stands for its row.
      id={word.position === 1 ? `verse-${verseKey}` : undefined}
      class={glyph ? 'mushaf-word is-glyph' : 'mushaf-word'}
      data-verse={verseKey}
      data-active-verse={verseKey === activeVerseKey ? 'true' : undefined}
      ref={nodes.wordRef(`${verseKey}:${word.position}`, 'mushaf')}
      onClick={() => onPlayFromVerse(verseKey)}
    >
      {glyph ?? (
        <>
          <ShapedWord text={tokenText(token, script)} run={run} />{' '}
        </>
      )}
    </span>
  );
}
