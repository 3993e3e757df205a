// In the benchmark page: draws chapter 2 of the built-in text in Study with word-by-word on, or in
// Mushaf Flow, and answers when the first screen was painted, when the whole chapter was usable
// (every row drawn, a jump to its last verse centred, find-in-page finding that verse's text), the
// longest gap between frames while the rest was drawn, and the frames dropped scrolling it through.
import { render } from 'preact';
import '../../ui/appearance/tokens.css';
import '../../ui/appearance/bundledFonts.css';
import '../../ui/controls/controls.css';
import { defaultSettings, type ReaderMode } from '../../ui/appearance/settings';
import { loadBuiltInChapter } from '../../ui/content/builtIn';
import type { ChapterRecord, VerseRecord } from '../../ui/content/types';
import { whenDrawn } from '../../ui/reader/progressiveCount';
import { ReaderView } from '../../ui/reader/ReaderView';
import { drawsShapedText } from '../../ui/reader/shaping/drawRule';

/** Resolves once the next frame has been painted: a task queued from requestAnimationFrame. */
function afterNextPaint(): Promise<void> {
  return new Promise((done) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done();
      channel.port2.postMessage(null);
    }),
  );
}

const frame = () => new Promise<number>((done) => requestAnimationFrame(done));

/** Scrolls the page top to bottom at a steady speed; answers frames dropped on the way. */
export async function scrollThrough(pxPerFrame = 120): Promise<{ frames: number; dropped: number }> {
  window.scrollTo(0, 0);
  let last = await frame();
  const gaps: number[] = [];
  const end = document.documentElement.scrollHeight - innerHeight;
  for (let y = 0; y < end;) {
    y += pxPerFrame;
    window.scrollTo(0, y);
    const now = await frame();
    gaps.push(now - last);
    last = now;
  }
  // The display's interval is the commonest gap; a longer gap lost the frames it spans.
  const interval = [...gaps].sort((a, b) => a - b)[Math.floor(gaps.length / 4)] || 16.7;
  const dropped = gaps.reduce((sum, g) => sum + Math.max(0, Math.round(g / interval) - 1), 0);
  return { frames: gaps.length, dropped };
}

const medianOf = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)] ?? 0;

/**
 * Once the chapter is drawn: the median gap between frames at rest, and when each frame grows
 * the list by a 10 px box far below the screen (what every piece of the progressive drawing
 * does). The difference is what the engine spends on a frame after any layout change.
 */
export async function frameAfterLayout(frames = 20): Promise<{ restMs: number; grownMs: number }> {
  const list = document.querySelector('.verse-stream, .mushaf-stack');
  if (!list) throw new Error('no reader list');
  const gaps = async (change: () => void) => {
    const out: number[] = [];
    let last = await frame();
    for (let i = 0; i < frames; i++) {
      change();
      const now = await frame();
      out.push(now - last);
      last = now;
    }
    return medianOf(out);
  };
  // The page may still be settling from the jump: wait (a few seconds at most) for five quick
  // frames in a row first.
  let last = await frame();
  for (let quick = 0, i = 0; quick < 5 && i < 300; i++) {
    const now = await frame();
    quick = now - last < 25 ? quick + 1 : 0;
    last = now;
  }
  const restMs = await gaps(() => undefined);
  const added: HTMLElement[] = [];
  const grownMs = await gaps(() => {
    const box = document.createElement('div');
    box.style.blockSize = '10px';
    list.append(box);
    added.push(box);
  });
  for (const box of added) box.remove();
  return { restMs, grownMs };
}

/** A page of plain text as tall as `height`, for the scrolling baseline. */
export async function plainPage(height: number): Promise<{ frames: number; dropped: number }> {
  const root = document.getElementById('app')!;
  const sentence = 'A line of plain text to scroll past, long enough to wrap once or twice on a wide window. ';
  while (document.documentElement.scrollHeight < height) {
    const p = document.createElement('p');
    p.textContent = sentence.repeat(6);
    root.append(p);
  }
  await afterNextPaint();
  return scrollThrough();
}

export interface ReaderRun {
  firstScreenMs: number;
  firstRows: number;
  drawnMs: number;
  jumpedMs: number;
  usableMs: number;
  scriptMs: number;
  longestGapMs: number;
  centred: boolean;
  found: boolean;
  rows: number;
  words: number;
  shapes: boolean;
  glyphs: number;
  height: number;
}

/** What find-in-page looks for in the last verse: text from the data itself. */
function findNeedle(last: VerseRecord, mode: ReaderMode): string {
  if (mode !== 'study') return last.words?.[0]?.text_uthmani ?? '';
  return (last.translations?.[0]?.text ?? '')
    .replace(/<[^>]*>/g, '')
    .split(/\s+/)
    .slice(0, 6)
    .join(' ');
}

/** The engine's own find-in-page, where it has one. */
function findsInPage(needle: string): boolean {
  const find = (window as unknown as { find?: (text: string) => boolean }).find;
  return typeof find === 'function' && needle !== '' && find.call(window, needle);
}

export async function renderChapter2(surah: ChapterRecord, mode: ReaderMode): Promise<ReaderRun> {
  const verses = await loadBuiltInChapter(2);
  if (!verses) throw new Error('no built-in text');
  await document.fonts.load("2rem 'Amiri Quran'");
  const root = document.getElementById('app')!;
  const last = verses[verses.length - 1];
  const needle = findNeedle(last, mode);
  const noop = () => undefined;
  const t0 = performance.now();
  render(
    <ReaderView
      uiLanguage="en"
      surah={surah}
      verses={verses}
      loading={false}
      error={null}
      settings={{ ...defaultSettings(), readerMode: mode, showWordByWord: mode === 'study' }}
      activeVerseKey={null}
      bookmarks={[]}
      notes={{}}
      isPlayingCurrentChapter={false}
      isOfflineDownloaded={false}
      isDownloadingOffline={false}
      onChangeMode={noop}
      onOpenSurahDrawer={noop}
      onTogglePlaySurah={noop}
      onPlayFromVerse={noop}
      onDownloadOffline={noop}
      onToggleBookmark={noop}
      onOpenTafsir={noop}
      onNavigateSurah={noop}
      onToast={noop}
    />,
    root,
  );
  const scriptMs = performance.now() - t0;
  const drawn = () => root.querySelectorAll(mode === 'study' ? '.verse-row' : '.mushaf-folio').length;
  await afterNextPaint();
  const firstScreenMs = performance.now() - t0;
  const firstRows = drawn();

  // The rest: watch the gaps between frames until the last verse is in the page.
  let longestGapMs = 0;
  let prev = performance.now();
  while (!document.getElementById(`verse-${last.verse_key}`)) {
    const now = await frame();
    longestGapMs = Math.max(longestGapMs, now - prev);
    prev = now;
  }
  await new Promise<void>((done) => whenDrawn(last.verse_key, done));
  const drawnMs = performance.now() - t0;
  const target = document.getElementById(`verse-${last.verse_key}`)!;
  // As the reader's jump does: rows far off stand in at an estimated height until shown, so the
  // aim is taken again once they have settled (here without the smooth animation).
  let box = target.getBoundingClientRect();
  for (let aim = 0; aim < 6; aim++) {
    const yBefore = scrollY;
    target.scrollIntoView({ block: 'center' });
    await afterNextPaint();
    box = target.getBoundingClientRect();
    if (Math.abs(box.top + box.height / 2 - innerHeight / 2) <= 8) break;
    // The reader stops too once an aim leaves the page where it was: it can scroll no further.
    if (scrollY === yBefore) break;
  }
  // The last verse may sit too low to centre; then it must be on screen at the page's end.
  const atEnd = Math.abs(scrollY + innerHeight - document.documentElement.scrollHeight) < 2;
  const centred = Math.abs(box.top + box.height / 2 - innerHeight / 2) <= 8 || (atEnd && box.bottom <= innerHeight);
  getSelection()?.removeAllRanges();
  const jumpedMs = performance.now() - t0;
  const found = findsInPage(needle);
  const usableMs = performance.now() - t0;
  return {
    firstScreenMs,
    firstRows,
    drawnMs,
    jumpedMs,
    usableMs,
    scriptMs,
    longestGapMs,
    centred,
    found,
    rows: drawn(),
    words: root.querySelectorAll(mode === 'study' ? '.wbw-word' : '.mushaf-word').length,
    // Where the page draws its own glyphs, some must be in it, or the figures leave them out.
    shapes: drawsShapedText(),
    glyphs: document.querySelectorAll('svg.shaped-glyphs').length,
    height: document.documentElement.scrollHeight,
  };
}

const escapeHtml = (s: string) => s.replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

/**
 * The least any page can draw for the same chapter: its verses, words and word meanings (Study)
 * or its words (Mushaf Flow) as plain elements written in one go, no components, no deferral and
 * the engine's own text drawing. Timed as the reader is: painted, jump centred, find-in-page.
 */
export async function bareChapter2(mode: ReaderMode): Promise<{ paintedMs: number; usableMs: number; found: boolean }> {
  const verses = await loadBuiltInChapter(2);
  if (!verses) throw new Error('no built-in text');
  await document.fonts.load("2rem 'Amiri Quran'");
  const last = verses[verses.length - 1];
  const needle = findNeedle(last, mode);
  const html = verses
    .map((v) => {
      const words = v.words
        .map((w) =>
          mode === 'study'
            ? `<span class="w"><span lang="ar">${escapeHtml(w.text_uthmani)}</span><small>${escapeHtml(w.translation.text ?? '')}</small></span>`
            : `<span lang="ar">${escapeHtml(w.text_uthmani)}</span> `,
        )
        .join('');
      const meaning = mode === 'study' ? `<p>${escapeHtml((v.translations?.[0]?.text ?? '').replace(/<[^>]*>/g, ''))}</p>` : '';
      return `<article id="bare-${v.verse_key}"><div dir="rtl">${words}</div>${meaning}</article>`;
    })
    .join('');
  const root = document.getElementById('app')!;
  const t0 = performance.now();
  const style = document.createElement('style');
  style.textContent = `[lang=ar]{font:2rem 'Amiri Quran'} .w{display:inline-flex;flex-direction:column;align-items:center;margin:0 .4rem} article{padding:1rem 2rem;border-bottom:1px solid #ccc}`;
  document.head.append(style);
  root.innerHTML = html;
  await afterNextPaint();
  const paintedMs = performance.now() - t0;
  const target = document.getElementById(`bare-${last.verse_key}`)!;
  target.scrollIntoView({ block: 'center' });
  await afterNextPaint();
  const found = findsInPage(needle);
  return { paintedMs, usableMs: performance.now() - t0, found };
}
