import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { RecitationPlayer } from '../audio/RecitationPlayer';
import { chapterAudio, fakeWorld } from '../audio/testing/FakeMedia';
import type { VerseRecord } from '../content/types';
import { fixtureChaptersAr } from '../search/chapterFixture.testutil';
import { AWAIT_STREAM_MS, whenDrawn } from './progressiveCount';
import { ReaderView } from './ReaderView';
import { builtInVerses, readerProps } from './testing/readerProps';

afterEach(cleanup);
// Bound for a test that draws a whole long chapter in the DOM emulation.
const LONG_CHAPTER_MS = 180_000;
// The built-in text is read once for the whole file.
beforeAll(() => void builtInVerses(1), 60_000);

const rows = (container: Element) => [...container.querySelectorAll<HTMLElement>('.verse-row')];
const folios = (container: Element) => [...container.querySelectorAll<HTMLElement>('.mushaf-folio')];
// The opening formula is verse 1:1 as the built-in text writes it.
const bismillahLines = (container: Element) =>
  [...container.querySelectorAll('.reader-bismillah, .folio-bismillah')].filter(
    (el) => el.textContent === builtInVerses(1)[0].text_uthmani,
  );

/** A deferred promise the test settles. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** Waits until a long chapter has drawn all `count` of its rows or folios (slow on a busy machine). */
async function drawnAll(list: () => HTMLElement[], count: number) {
  await waitFor(() => expect(list()).toHaveLength(count), { timeout: 80_000 });
  return list();
}

async function settle() {
  await act(async () => {
    for (let i = 0; i < 10; i++) await Promise.resolve();
  });
}

describe('ReaderView header and body', () => {
  it.each([
    { chapterId: 1, mode: 'study', count: 0 },
    { chapterId: 1, mode: 'mushaf', count: 0 },
    { chapterId: 2, mode: 'study', count: 1 },
    { chapterId: 2, mode: 'mushaf', count: 1 },
    { chapterId: 9, mode: 'study', count: 0 },
    { chapterId: 9, mode: 'mushaf', count: 0 },
  ] as const)('chapter $chapterId in $mode shows $count bismillah line', ({ chapterId, mode, count }) => {
    // A few verses suffice; the line depends on the chapter only.
    const verses = builtInVerses(chapterId).slice(0, 8);
    const { container } = render(<ReaderView {...readerProps(chapterId, { verses }, { readerMode: mode })} />);
    expect(bismillahLines(container)).toHaveLength(count);
    if (mode === 'mushaf' && count === 1) {
      // On the first folio only, under the chapter's cartouche.
      expect(folios(container)[0].querySelector('.folio-bismillah')).not.toBeNull();
      expect(folios(container)[1].querySelector('.folio-opening')).toBeNull();
    }
  });

  it.each([
    { chapterId: 1, previous: true, next: false },
    { chapterId: 57, previous: false, next: false },
    { chapterId: 114, previous: false, next: true },
  ])('neighbour buttons of chapter $chapterId', ({ chapterId, previous, next }) => {
    const props = readerProps(chapterId, { verses: [] });
    render(<ReaderView {...props} />);
    const prev = screen.getByRole('button', { name: 'Previous surah' }) as HTMLButtonElement;
    const nextButton = screen.getByRole('button', { name: 'Next surah' }) as HTMLButtonElement;
    expect([prev.disabled, nextButton.disabled]).toEqual([previous, next]);
    fireEvent.click(prev);
    fireEvent.click(nextButton);
    const expected = [...(previous ? [] : [[chapterId - 1]]), ...(next ? [] : [[chapterId + 1]])];
    expect(vi.mocked(props.onNavigateSurah).mock.calls).toEqual(expected);
  });

  it('shows the pill, the facts line and the Arabic banner; the mode switch reports modes', () => {
    const props = readerProps(2, { verses: [] });
    render(<ReaderView {...props} />);
    expect(screen.getByRole('button', { name: 'Select surah: 2. Al-Baqarah' }).textContent).toBe('2. Al-Baqarah');
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('2. Al-Baqarah');
    expect(screen.getByText(/verses ·/).textContent).toBe('Madinan · 286 verses · Page 2–49');
    const modes = within(screen.getByRole('group', { name: 'Reading mode' })).getAllByRole('button');
    expect(modes.map((b) => [b.textContent, b.getAttribute('aria-pressed')])).toEqual([
      ['Study', 'true'],
      ['Mushaf Flow', 'false'],
      ['Listening Stage', 'false'],
    ]);
    modes.forEach((b) => fireEvent.click(b));
    expect(vi.mocked(props.onChangeMode).mock.calls).toEqual([['study'], ['mushaf'], ['focus']]);
  });

  it('names the chapter in the Arabic interface by its translated name', () => {
    const props = readerProps(1, { uiLanguage: 'ar' });
    const { name } = fixtureChaptersAr[0].translated_name;
    props.surah = { ...props.surah!, translated_name: { language_name: 'arabic', name } };
    render(<ReaderView {...props} />);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(`1. ${name}`);
    expect(screen.getByRole('button', { name: `اختر السورة: 1. ${name}` })).toBeTruthy();
  });

  it.each([
    { state: { isDownloadingOffline: true, isOfflineDownloaded: true }, label: 'Saving...', disabled: true },
    { state: { isDownloadingOffline: false, isOfflineDownloaded: true }, label: 'Saved offline', disabled: false },
    { state: { isDownloadingOffline: false, isOfflineDownloaded: false }, label: 'Save offline', disabled: false },
  ])('save button: $label', ({ state, label, disabled }) => {
    render(<ReaderView {...readerProps(1, state)} />);
    const button = screen.getByRole('button', { name: label }) as HTMLButtonElement;
    expect(button.disabled).toBe(disabled);
  });

  it('play button follows the current chapter playing', () => {
    const props = readerProps(1);
    const { rerender } = render(<ReaderView {...props} />);
    fireEvent.click(screen.getByRole('button', { name: 'Play surah' }));
    rerender(<ReaderView {...props} isPlayingCurrentChapter />);
    fireEvent.click(screen.getByRole('button', { name: 'Pause' }));
    expect(props.onTogglePlaySurah).toHaveBeenCalledTimes(2);
  });

  it('shows one panel while the chapter list is missing, skeletons while loading, and the error panel', () => {
    const { container, rerender } = render(<ReaderView {...readerProps(2, { surah: null })} />);
    expect(container.textContent).toBe('Loading surahs...');
    rerender(<ReaderView {...readerProps(2, { loading: true })} />);
    const busy = screen.getByLabelText('Loading Al-Baqarah');
    expect(busy.getAttribute('aria-busy')).toBe('true');
    expect(busy.querySelectorAll('.verse-skeleton')).toHaveLength(4);
    expect(rows(container)).toHaveLength(0);
    rerender(<ReaderView {...readerProps(2, { error: 'Unable to load surah.' })} />);
    expect(screen.getByRole('alert').textContent).toBe('Unable to load surah.');
    expect(rows(container)).toHaveLength(0);
  });
});

describe('ReaderView Study stream', () => {
  it('gives each row its verse id and labels, deferring rows from the eleventh', { timeout: LONG_CHAPTER_MS }, async () => {
    const props = readerProps(2);
    const { container } = render(<ReaderView {...props} />);
    const all = await drawnAll(() => rows(container), 286);
    expect(all[254].id).toBe('verse-2:255');
    expect(all[254].querySelector('.verse-label')!.textContent).toBe('2:255 · Page 42 · Juz 3');
    expect(all.map((r) => r.classList.contains('reader-deferred')).indexOf(true)).toBe(10);
    // The end marker is the ornamented verse number in Arabic-Indic digits.
    expect(all[254].querySelector('.verse-end')!.textContent).toBe('﴿٢٥٥﴾');
  });

  it('reports the four actions with the whole verse, and marks bookmarks and notes', () => {
    const props = readerProps(1, { bookmarks: [{ verseKey: '1:2' }], notes: { '1:3': { text: 'mercy' }, '1:4': { text: '' } } });
    const { container } = render(<ReaderView {...props} />);
    const [r1, r2, r3, r4] = rows(container);
    const action = (row: HTMLElement, name: string) => within(row).getByRole('button', { name });
    // Every name carries its verse, so a list of the page's controls tells them apart.
    expect(action(r2, 'Bookmark verse 1:2').getAttribute('aria-pressed')).toBe('true');
    expect(action(r1, 'Bookmark verse 1:1').getAttribute('aria-pressed')).toBe('false');
    expect(action(r3, 'Tafsir & note 1:3').getAttribute('aria-pressed')).toBe('true');
    expect(action(r4, 'Tafsir & note 1:4').getAttribute('aria-pressed')).toBe('false');
    expect(action(r4, 'Copy verse 1:4').title).toBe('Copy verse');
    fireEvent.click(action(r1, 'Play from this verse 1:1'));
    fireEvent.click(action(r2, 'Repeat from here 1:2'));
    fireEvent.click(action(r1, 'Bookmark verse 1:1'));
    fireEvent.click(action(r1, 'Tafsir & note 1:1'));
    const verse = props.verses[0];
    expect(vi.mocked(props.onPlayFromVerse).mock.calls).toEqual([['1:1']]);
    expect(vi.mocked(props.onRepeatFromVerse!).mock.calls).toEqual([['1:2']]);
    expect(vi.mocked(props.onToggleBookmark).mock.calls).toEqual([[verse]]);
    expect(vi.mocked(props.onOpenTafsir).mock.calls).toEqual([[verse]]);
  });

  it('falls back to the Uthmani word where IndoPak text is missing', () => {
    const props = readerProps(1, {}, { arabicScript: 'indopak' });
    const verses = builtInVerses(1).map((v, i) =>
      i === 0 ? { ...v, words: v.words.map((w, j) => (j === 0 ? { ...w, text_indopak: 'ٮ' } : w)) } : v,
    );
    const { container } = render(<ReaderView {...props} verses={verses} />);
    const words = [...rows(container)[0].querySelectorAll('.reader-word')].map((w) => w.textContent);
    expect(words[0]).toBe('ٮ ');
    expect(words[1]).toBe(`${verses[0].words[1].text_uthmani} `);
  });

  it('shows the word-by-word strip and word tooltips', () => {
    const verses = builtInVerses(1).map((v) => ({
      ...v,
      words: v.words.map((w) =>
        w.char_type_name === 'end'
          ? w
          : {
              ...w,
              translation: { text: `meaning ${w.position}`, language_name: 'english' },
              transliteration: { text: w.position === 1 ? 'bis-mi' : null, language_name: 'english' },
            },
      ),
    }));
    const props = readerProps(1, { verses }, { showWordByWord: true, showTransliteration: true });
    const { container } = render(<ReaderView {...props} />);
    const row = rows(container)[0];
    const strip = within(row).getByRole('group', { name: 'Word-by-word' });
    const buttons = within(strip).getAllByRole('button');
    expect(buttons).toHaveLength(4);
    expect(buttons[0].textContent).toBe(`${verses[0].words[0].text_uthmani}bis-mimeaning 1`);
    expect(buttons[1].textContent).toBe(`${verses[0].words[1].text_uthmani}meaning 2`);
    const lineWords = row.querySelectorAll('.reader-word');
    expect(lineWords[0].getAttribute('title')).toBe('meaning 1 (bis-mi)');
    expect(lineWords[1].getAttribute('title')).toBe('meaning 2');
  });
});

describe('ReaderView with the real player', () => {
  function playerAt(chapterId: number, verses: number) {
    const world = fakeWorld();
    const player = new RecitationPlayer(world.deps);
    return { player, world, load: () => player.loadChapter(chapterId, 7, chapterAudio(chapterId, verses), 't', 'a') };
  }

  it('marks the active row and word; the strip takes the word mark while it is shown', async () => {
    const { player, world, load } = playerAt(1, 7);
    await load();
    const props = readerProps(1, { player });
    const { container, rerender } = render(<ReaderView {...props} />);
    act(() => player.syncAtTime(10_000 + 2500));
    const row2 = rows(container)[1];
    expect(row2.getAttribute('data-active-verse')).toBe('true');
    const lineWord = row2.querySelectorAll('.reader-word')[1];
    expect(lineWord.getAttribute('data-active-word')).toBe('true');

    rerender(<ReaderView {...props} settings={{ ...props.settings, showWordByWord: true }} />);
    act(() => player.syncAtTime(10_000 + 4500));
    const stripWord = row2.querySelectorAll('.wbw-word')[2];
    expect(stripWord.getAttribute('data-active-word')).toBe('true');
    expect(row2.querySelectorAll('.reader-word')[2].hasAttribute('data-active-word')).toBe(false);

    // Hiding the strip gives the mark back to the line's words.
    rerender(<ReaderView {...props} settings={{ ...props.settings, showWordByWord: false }} />);
    act(() => player.syncAtTime(10_000 + 100));
    expect(rows(container)[1].querySelectorAll('.reader-word')[0].getAttribute('data-active-word')).toBe('true');

    // A click on a word plays its clip on the word element, not the chapter one.
    const verses = builtInVerses(1).map((v) => ({
      ...v,
      words: v.words.map((w) => ({ ...w, audio_url: `wbw/${v.verse_key}/${w.position}.mp3` })),
    }));
    rerender(<ReaderView {...props} verses={verses} />);
    fireEvent.click(rows(container)[0].querySelectorAll('.reader-word')[1]);
    expect(world.media[1].src).toBe('https://words.example.test/wbw/1:1/2.mp3');
  });
});

describe('ReaderView footnotes', () => {
  // Built-in text with two footnote references put in by the test.
  function withFootnotes(): VerseRecord[] {
    return builtInVerses(2)
      .slice(0, 3)
      .map((v, i) => {
        if (i !== 1) return v;
        const text = v.translations![0].text;
        const cut = text.indexOf(' ');
        return {
          ...v,
          translations: [
            { ...v.translations![0], text: `${text.slice(0, cut)}<sup foot_note=501>1</sup>${text.slice(cut)}<sup foot_note=502>2</sup>` },
          ],
        };
      });
  }

  it('opens with "...", takes the answer, replaces it with another footnote, and closes on a second click', async () => {
    const answers = [deferred<string>(), deferred<string>()];
    let n = 0;
    const loadFootnote = vi.fn(() => answers[n++].promise);
    const props = readerProps(2, { verses: withFootnotes(), loadFootnote });
    const { container } = render(<ReaderView {...props} />);
    const row = rows(container)[1];
    const first = within(row).getByRole('button', { name: 'Translation note 1' });
    const second = within(row).getByRole('button', { name: 'Translation note 2' });
    const region = () => row.querySelector('.footnote-region');

    fireEvent.click(first);
    expect(region()!.querySelector('.footnote-title')!.textContent).toBe('Translation note (1)');
    expect(region()!.querySelector('.footnote-text')!.textContent).toBe('...');
    await act(async () => answers[0].resolve('A note on the first word.'));
    expect(region()!.querySelector('.footnote-text')!.textContent).toBe('A note on the first word.');

    fireEvent.click(second);
    expect(region()!.querySelector('.footnote-title')!.textContent).toBe('Translation note (2)');
    await act(async () => answers[1].reject(new Error('offline')));
    expect(region()!.querySelector('.footnote-text')!.textContent).toBe('Unable to load footnote offline.');
    expect(loadFootnote.mock.calls).toEqual([['501'], ['502']]);

    fireEvent.click(second);
    expect(region()).toBeNull();
    expect(container.querySelectorAll('.footnote-region')).toHaveLength(0);
  });

  it('drops a late answer for a footnote that was closed, and closes with the button or a chapter change', async () => {
    const late = deferred<string>();
    const props = readerProps(2, { verses: withFootnotes(), loadFootnote: () => late.promise });
    const { container, rerender } = render(<ReaderView {...props} />);
    const row = rows(container)[1];
    fireEvent.click(within(row).getByRole('button', { name: 'Translation note 1' }));
    fireEvent.click(within(row).getByRole('button', { name: 'Close' }));
    await act(async () => late.resolve('late'));
    expect(row.querySelector('.footnote-region')).toBeNull();

    fireEvent.click(within(row).getByRole('button', { name: 'Translation note 2' }));
    expect(row.querySelector('.footnote-region')).not.toBeNull();
    rerender(<ReaderView {...readerProps(3, { verses: builtInVerses(3).slice(0, 2), loadFootnote: props.loadFootnote })} />);
    rerender(<ReaderView {...props} />);
    expect(container.querySelector('.footnote-region')).toBeNull();
  });

  it('shows only the footnote button for a translation that is only a footnote reference', () => {
    const verses = builtInVerses(2)
      .slice(0, 1)
      .map((v) => ({
        ...v,
        translations: [{ ...v.translations![0], text: '<sup foot_note=9>1</sup>' }],
      }));
    const { container } = render(<ReaderView {...readerProps(2, { verses })} />);
    const translation = container.querySelector('.verse-translation')!;
    expect(translation.textContent).toBe('1');
    expect(within(translation as HTMLElement).getByRole('button', { name: 'Translation note 1' })).toBeTruthy();
  });
});

describe('ReaderView copying', () => {
  const verse11 = () => builtInVerses(1)[0];

  it.each([
    { name: 'with its translation', showTranslations: true, strip: false },
    { name: 'with translations hidden, still with the first one', showTranslations: false, strip: false },
    { name: 'without a translation', showTranslations: true, strip: true },
  ])('copies 1:1 $name', async ({ showTranslations, strip }) => {
    vi.useFakeTimers();
    try {
      const v = verse11();
      const verses = strip ? [{ ...v, translations: [] }] : [v];
      const props = readerProps(1, { verses }, { showTranslations });
      const { container } = render(<ReaderView {...props} />);
      const copy = within(rows(container)[0]).getByRole('button', { name: /^Copy verse / });
      fireEvent.click(copy);
      await act(async () => Promise.resolve());
      const expected = strip ? `${v.text_uthmani} (1:1)` : `${v.text_uthmani}\n\n${v.translations![0].text} (1:1)`;
      expect(vi.mocked(props.clipboard!.writeText).mock.calls).toEqual([[expected]]);
      expect(vi.mocked(props.onToast).mock.calls).toEqual([['Copied: 1:1']]);
      expect(copy.querySelector('[data-icon]')!.getAttribute('data-icon')).toBe('check');
      act(() => {
        vi.advanceTimersByTime(1499);
      });
      expect(copy.querySelector('[data-icon]')!.getAttribute('data-icon')).toBe('check');
      act(() => {
        vi.advanceTimersByTime(1);
      });
      expect(copy.querySelector('[data-icon]')!.getAttribute('data-icon')).toBe('copy');
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    { name: 'refuses', clipboard: { writeText: () => Promise.reject(new Error('denied')) } },
    { name: 'is missing', clipboard: null },
  ])('says "Clipboard unavailable" when the clipboard $name', async ({ clipboard }) => {
    const props = readerProps(1, { clipboard });
    const { container } = render(<ReaderView {...props} />);
    fireEvent.click(within(rows(container)[0]).getByRole('button', { name: /^Copy verse / }));
    await settle();
    expect(vi.mocked(props.onToast).mock.calls).toEqual([['Clipboard unavailable']]);
  });
});

describe('ReaderView Mushaf Flow', () => {
  it('lays built-in words out one line per page with the juz of each page', { timeout: LONG_CHAPTER_MS }, async () => {
    const props = readerProps(2, {}, { readerMode: 'mushaf' });
    const { container } = render(<ReaderView {...props} />);
    const all = await drawnAll(() => folios(container), 48);
    expect(all.map((f) => Number(f.dataset.page))).toEqual(Array.from({ length: 48 }, (_, i) => i + 2));
    expect(all.every((f) => f.querySelectorAll('.folio-line').length === 1)).toBe(true);
    expect(all.every((f) => f.classList.contains('is-text'))).toBe(true);
    const head = (page: number) => all[page - 2].querySelector('.folio-head')!.textContent;
    expect(head(2)).toBe(`Juz 1${props.surah!.name_arabic}`);
    expect(head(22)).toBe(`Juz 2${props.surah!.name_arabic}`);
    expect(all[0].querySelector('.folio-cartouche')!.textContent).toBe(`سُورَةُ ${props.surah!.name_arabic}`);
    expect(all.map((f) => f.classList.contains('reader-deferred')).indexOf(true)).toBe(2);
    expect(all[0].querySelector('.folio-foot')!.textContent).toBe('2');
    // No verse rows in this layout, so the player cannot scroll to verses here.
    expect(rows(container)).toHaveLength(0);
    expect(vi.mocked(props.player!.registerVerseNode)).not.toHaveBeenCalled();
    // A jump still finds its verse: the first word carries the verse's id, on the verse's page.
    const target = container.querySelector('[id="verse-2:255"]') as HTMLElement;
    expect(target.classList.contains('mushaf-word')).toBe(true);
    expect(target.closest<HTMLElement>('.mushaf-folio')!.dataset.page).toBe(String(props.verses[254].page_number));
    expect(container.querySelectorAll('[id^="verse-2:"]')).toHaveLength(286);
  });

  it('plays from the verse of a clicked word and marks the words of the active verse', () => {
    const props = readerProps(1, {}, { readerMode: 'mushaf' });
    const { container, rerender } = render(<ReaderView {...props} />);
    const words = [...container.querySelectorAll<HTMLElement>('.mushaf-word')];
    fireEvent.click(words[5]);
    expect(vi.mocked(props.onPlayFromVerse).mock.calls).toEqual([['1:2']]);
    rerender(<ReaderView {...props} activeVerseKey="1:2" />);
    const marked = [...container.querySelectorAll('.mushaf-word[data-active-verse="true"]')];
    expect(marked).toHaveLength(builtInVerses(1)[1].words.length - 1);
  });

  // Chapter 2's first four pages, each word given a glyph code for its page font.
  function glyphVerses(): VerseRecord[] {
    return builtInVerses(2)
      .filter((v) => v.page_number <= 5)
      .map((v) => ({
        ...v,
        words: v.words.map((w, i) => ({ ...w, code_v2: String.fromCharCode(0xfb51 + i), line_number: 1 + (i % 3) })),
      }));
  }

  function fontsWith(failing: number[]) {
    const loaded = new Set<number>();
    const pending: { page: number; settle: () => void }[] = [];
    const calls: number[] = [];
    return {
      calls,
      loaded,
      pending,
      fonts: {
        isPageFontLoaded: (page: number) => loaded.has(page),
        ensurePageFont: (page: number) =>
          new Promise<boolean>((resolve) => {
            calls.push(page);
            pending.push({
              page,
              settle: () => {
                const ok = !failing.includes(page);
                if (ok) loaded.add(page);
                resolve(ok);
              },
            });
          }),
      },
      async answerAll() {
        while (pending.length) {
          const batch = pending.splice(0);
          await act(async () => batch.forEach((p) => p.settle()));
          await settle();
        }
      },
    };
  }

  it('draws a page whose font failed as text beside glyph pages', async () => {
    const f = fontsWith([3]);
    const props = readerProps(2, { verses: glyphVerses(), pageFonts: f.fonts }, { readerMode: 'mushaf' });
    const { container } = render(<ReaderView {...props} />);
    await f.answerAll();
    await drawnAll(() => folios(container), 4);
    const mode = folios(container).map((folio) => [Number(folio.dataset.page), folio.classList.contains('is-glyph')]);
    expect(mode).toEqual([
      [2, true],
      [3, false],
      [4, true],
      [5, true],
    ]);
    const glyphFolio = folios(container)[0];
    expect(glyphFolio.querySelectorAll('.folio-line')).toHaveLength(3);
    expect((glyphFolio.querySelector('.folio-line') as HTMLElement).style.fontFamily).toContain('qcf-p2');
    expect(glyphFolio.querySelector('.mushaf-word')!.textContent).toBe('\ufb51');
    expect(folios(container)[1].querySelector('.mushaf-word')!.textContent!.endsWith(' ')).toBe(true);
  });

  it('asks for the first three fonts together, then one by one, and redraws after each batch', async () => {
    const f = fontsWith([]);
    const props = readerProps(2, { verses: glyphVerses(), pageFonts: f.fonts }, { readerMode: 'mushaf' });
    const { container } = render(<ReaderView {...props} />);
    const version = () => container.querySelector('.reader')!.getAttribute('data-font-ver');
    await settle();
    expect(f.calls).toEqual([2, 3, 4]);
    expect(version()).toBe('0');
    // Two of three answered: still no redraw and no fourth request.
    await act(async () => f.pending.splice(0, 2).forEach((p) => p.settle()));
    expect([f.calls.length, version()]).toEqual([3, '0']);
    await act(async () => f.pending.splice(0).forEach((p) => p.settle()));
    await settle();
    expect(version()).toBe('1');
    expect(f.calls).toEqual([2, 3, 4, 5]);
    await f.answerAll();
    expect(version()).toBe('2');
  });

  it('stops the schedule when the script changes and never uses glyphs for IndoPak', async () => {
    const f = fontsWith([]);
    const props = readerProps(2, { verses: glyphVerses(), pageFonts: f.fonts }, { readerMode: 'mushaf' });
    const { container, rerender } = render(<ReaderView {...props} />);
    await settle();
    rerender(<ReaderView {...props} settings={{ ...props.settings, arabicScript: 'indopak' }} />);
    await f.answerAll();
    await drawnAll(() => folios(container), 4);
    expect(f.calls).toEqual([2, 3, 4]);
    expect(container.querySelector('.reader')!.getAttribute('data-font-ver')).toBe('0');
    expect(folios(container).every((folio) => folio.classList.contains('is-text'))).toBe(true);
  });
});

describe('ReaderView long chapters', () => {
  it.each([
    { mode: 'study', first: 10, all: 286, items: rows },
    { mode: 'mushaf', first: 2, all: 48, items: folios },
  ] as const)(
    'draws the first screen of chapter 2 in $mode at once and the rest after it',
    { timeout: LONG_CHAPTER_MS },
    async ({ mode, first, all, items }) => {
      const props = readerProps(2, {}, { readerMode: mode });
      const { container } = render(<ReaderView {...props} />);
      expect(items(container)).toHaveLength(first);
      const drawn = await drawnAll(() => items(container), all);
      // In order, each verse once.
      const ids = [...container.querySelectorAll('[id^="verse-2:"]')].map((e) => e.id);
      expect(ids).toEqual(props.verses.map((v) => `verse-${v.verse_key}`));
      expect(drawn).toHaveLength(all);
    },
  );

  it.each(['study', 'mushaf'] as const)(
    'a jump in %s to a verse not drawn yet runs once it is in the page',
    { timeout: LONG_CHAPTER_MS },
    async (mode) => {
      const props = readerProps(2, {}, { readerMode: mode });
      const { container } = render(<ReaderView {...props} />);
      const seen: Record<string, boolean> = {};
      const look = (key: string) => () => {
        seen[key] = container.querySelector(`[id="verse-${key}"]`) !== null;
      };
      whenDrawn('2:286', look('2:286'));
      // Drawn already: at once.
      whenDrawn('2:1', look('2:1'));
      expect(seen).toEqual({ '2:1': true });
      await waitFor(() => expect(seen['2:286']).toBe(true));
    },
  );

  it('a jump asked before the reader has the chapter runs once the chapter is drawn', { timeout: LONG_CHAPTER_MS }, async () => {
    const { container, rerender } = render(<ReaderView {...readerProps(1)} />);
    let found: boolean | null = null;
    whenDrawn('2:255', () => {
      found = container.querySelector('[id="verse-2:255"]') !== null;
    });
    await settle();
    expect(found).toBeNull();
    rerender(<ReaderView {...readerProps(2)} />);
    await waitFor(() => expect(found).toBe(true));
  });

  it('a jump to a verse no stream holds gives up after a while, and a newer jump supersedes it', async () => {
    vi.useFakeTimers();
    try {
      const calls: string[] = [];
      whenDrawn('3:1', () => calls.push('3:1'));
      whenDrawn('4:1', () => calls.push('4:1'));
      vi.advanceTimersByTime(AWAIT_STREAM_MS - 1);
      expect(calls).toEqual([]);
      vi.advanceTimersByTime(1);
      expect(calls).toEqual(['4:1']);
    } finally {
      vi.useRealTimers();
    }
  });

  it(
    'keeps the rows drawn when the same chapter arrives anew, as after a change of translations',
    { timeout: LONG_CHAPTER_MS },
    async () => {
      const props = readerProps(2);
      const { container, rerender } = render(<ReaderView {...props} />);
      await drawnAll(() => rows(container), 286);
      rerender(<ReaderView {...props} verses={props.verses.map((v) => ({ ...v, translations: [] }))} />);
      expect(rows(container)).toHaveLength(286);
      expect(container.querySelectorAll('.verse-translation')).toHaveLength(0);
    },
  );

  it('starts over with the first screen when the chapter changes', { timeout: LONG_CHAPTER_MS }, async () => {
    const props = readerProps(2);
    const { container, rerender } = render(<ReaderView {...props} />);
    await drawnAll(() => rows(container), 286);
    const next = readerProps(3);
    rerender(<ReaderView {...next} />);
    expect(rows(container).map((r) => r.id)).toEqual(next.verses.slice(0, 10).map((v) => `verse-${v.verse_key}`));
    await drawnAll(() => rows(container), next.verses.length);
  });
});
