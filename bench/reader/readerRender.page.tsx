// In the benchmark page: renders chapter 2 of the built-in text in Study with word-by-word on
// and answers the time from the render call until the frame holding it has been painted.
import { render } from 'preact';
import '../../ui/appearance/tokens.css';
import '../../ui/appearance/bundledFonts.css';
import '../../ui/controls/controls.css';
import { defaultSettings } from '../../ui/appearance/settings';
import { loadBuiltInChapter } from '../../ui/content/builtIn';
import type { ChapterRecord } from '../../ui/content/types';
import { ReaderView } from '../../ui/reader/ReaderView';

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

export async function renderChapter2(
  surah: ChapterRecord,
): Promise<{ ms: number; scriptMs: number; rows: number; words: number }> {
  const verses = await loadBuiltInChapter(2);
  if (!verses) throw new Error('no built-in text');
  await document.fonts.load("2rem 'Amiri Quran'");
  const root = document.getElementById('app')!;
  const noop = () => undefined;
  const t0 = performance.now();
  render(
    <ReaderView
      uiLanguage="en"
      surah={surah}
      verses={verses}
      loading={false}
      error={null}
      settings={{ ...defaultSettings(), showWordByWord: true }}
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
  await afterNextPaint();
  const ms = performance.now() - t0;
  return { ms, scriptMs, rows: root.querySelectorAll('.verse-row').length, words: root.querySelectorAll('.wbw-word').length };
}
