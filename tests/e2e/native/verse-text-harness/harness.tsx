// Test-only page: the reader's verse rows for a table of verses, drawn with one Arabic font and
// text size, with everything but the Arabic hidden, so both engines can be photographed alike.
// Query: verses=1:1,2:255,... font=amiri|scheherazade|naskh size=<rem> script=uthmani|indopak
// drawing=engine wbw=1. With script=indopak, the IndoPak text of the verses in `indopak.json`
// next to the page ({ "1:1": "..." }, written by the test) is given to those verses and their words.
import { render } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import '../../../../ui/appearance/tokens.css';
import '../../../../ui/appearance/bundledFonts.css';
import '../../../../ui/reader/ReaderView.css';
import { applyAppearance } from '../../../../ui/appearance/applyAppearance';
import { defaultSettings, type ArabicFont } from '../../../../ui/appearance/settings';
import { builtInChapterLoader } from '../../../../ui/content/builtIn';
import type { VerseRecord } from '../../../../ui/content/types';
import { en } from '../../../../ui/i18n/strings';
import { createPlayerNodes } from '../../../../ui/reader/playerNodes';
import { VerseRow, type VerseRowActions } from '../../../../ui/reader/VerseRow';
import { drawsShapedText, forceShapedText, shapeEveryRow } from '../../../../ui/reader/shaping/drawRule';
import './harness.css';

const params = new URLSearchParams(location.search);
const keys = (params.get('verses') ?? '1:1').split(',');
const settings = {
  ...defaultSettings(),
  arabicFont: (params.get('font') ?? 'amiri') as ArabicFont,
  arabicFontSize: Number(params.get('size') ?? 2.05),
};
const script = params.get('script') ?? 'uthmani';
const showWordByWord = params.get('wbw') === '1';
applyAppearance(settings, false);
// Every row is photographed, so every row is drawn at once rather than as it scrolls in.
shapeEveryRow(true);
// drawing=engine leaves the text to the engine's own drawing, whatever the engine.
if (params.get('drawing') === 'engine') forceShapedText(false);

async function shapedRows(): Promise<void> {
  if (!drawsShapedText()) return;
  while (document.querySelector('.verse-arabic:not([data-shaped])')) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const nodes = createPlayerNodes({ registerVerseNode() {}, registerWordNode() {}, playWordClip() {} });
const none = () => {};
const actions: VerseRowActions = {
  playFromVerse: none,
  toggleBookmark: none,
  openTafsir: none,
  copyVerse: none,
  toggleFootnote: none,
  closeFootnote: none,
  split: () => [],
};

/** The verse with its IndoPak text, word by word; unchanged when the words do not match it. */
function withIndopak(verse: VerseRecord, text: string | undefined): VerseRecord {
  const parts = text?.split(' ') ?? [];
  const lettered = verse.words.filter((w) => w.char_type_name !== 'end');
  if (!text || parts.length !== lettered.length) return verse;
  const words = verse.words.map((w) => (w.char_type_name === 'end' ? w : { ...w, text_indopak: parts[lettered.indexOf(w)] }));
  return { ...verse, text_indopak: text, words };
}

async function loadTable(): Promise<VerseRecord[]> {
  const load = builtInChapterLoader();
  const indopak: Record<string, string> = script === 'indopak' ? await (await fetch('indopak.json')).json() : {};
  const found = await Promise.all(
    keys.map(async (key) => {
      const [chapter, verse] = key.split(':').map(Number);
      const record = (await load(chapter))?.find((v) => v.verse_number === verse);
      return record && withIndopak(record, indopak[key]);
    }),
  );
  return found.filter((v): v is VerseRecord => v !== undefined);
}

function Table() {
  const [verses, setVerses] = useState<VerseRecord[] | null>(null);
  useEffect(() => {
    loadTable().then(async (v) => {
      setVerses(v);
      // Every face the page declares is loaded before the lines are measured. Faces otherwise
      // load on first use, and a row laid out only for the measuring (or for a whole-page
      // picture) would ask for a fallback face then, which changes its wrapping after it.
      await Promise.all([...document.fonts].map((f) => f.load().catch(() => null)));
      await document.fonts.ready;
      await shapedRows();
      requestAnimationFrame(() => document.documentElement.setAttribute('data-ready', 'true'));
    });
  }, []);
  if (!verses) return null;
  return (
    <div class="verse-table">
      {verses.map((verse) => (
        <VerseRow
          key={verse.verse_key}
          verse={verse}
          strings={en}
          script={script}
          wordsLabel="words"
          showWordByWord={showWordByWord}
          showTransliteration={false}
          showTranslations={false}
          isBookmarked={false}
          hasNote={false}
          isCopied={false}
          footnote={null}
          isDeferred={false}
          nodes={nodes}
          actions={actions}
        />
      ))}
    </div>
  );
}

render(<Table />, document.getElementById('app')!);
