import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { VerseSearchResult } from '../content/types';
import { createContentClient } from '../content/contentClient';
import { startFakeService, type FakeService } from '../../tests/fake-service/server.mjs';
import { fixtureChapter, fixtureChapters, fixtureVerses } from './chapterFixture.testutil';
import { SearchDialog, type SearchDialogProps } from './SearchDialog';

const baqarah = fixtureChapter(2).name_simple;
const kahf = fixtureChapter(18).name_simple;

function hit(verseKey: string, text = 'نص', translation = 'meaning'): VerseSearchResult {
  return { verse_key: verseKey, verse_id: 1, text, translations: [{ text: translation }] };
}

function renderDialog(overrides: Partial<SearchDialogProps> = {}) {
  const props: SearchDialogProps = {
    uiLanguage: 'en',
    open: true,
    surahs: fixtureChapters,
    onClose: vi.fn(),
    onJumpToVerse: vi.fn(),
    searchVerses: vi.fn(async () => [] as VerseSearchResult[]),
    ...overrides,
  };
  const view = render(<SearchDialog {...props} />);
  const field = () => screen.getByRole('searchbox') as HTMLInputElement;
  const type = (text: string) => fireEvent.input(field(), { target: { value: text } });
  const jumpButton = () => screen.queryByRole('button', { name: /^Jump to / });
  const chapterRows = () => [...view.container.querySelectorAll('[data-section="chapters"] .search-row')];
  const verseRows = () => [...view.container.querySelectorAll<HTMLElement>('[data-section="verses"] .search-row')];
  return { ...view, props, field, type, jumpButton, chapterRows, verseRows };
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('SearchDialog direct jump and verse search start', () => {
  it.each([
    { query: '2:255', jump: `Jump to ${baqarah} 2:255`, searches: false },
    { query: '2-255', jump: `Jump to ${baqarah} 2:255`, searches: false },
    { query: '2 - 255', jump: `Jump to ${baqarah} 2:255`, searches: true },
    { query: '2:287', jump: null, searches: false },
    { query: '18', jump: `Jump to 18. ${kahf}`, searches: false },
    { query: '0', jump: null, searches: false },
    { query: '115', jump: null, searches: false },
    { query: 'kahf', jump: null, searches: true },
    { query: 'ka', jump: null, searches: false },
    { query: '', jump: null, searches: false },
  ])('$query: jump $jump, verse search $searches', async ({ query, jump, searches }) => {
    vi.useFakeTimers();
    const { type, jumpButton, props } = renderDialog();
    type(query);
    expect(jumpButton()?.textContent ?? null).toBe(jump);
    await act(async () => {
      vi.advanceTimersByTime(219);
    });
    expect(props.searchVerses).not.toHaveBeenCalled();
    await act(async () => {
      vi.advanceTimersByTime(1);
    });
    if (searches) expect(props.searchVerses).toHaveBeenCalledWith(query, 'en');
    else expect(props.searchVerses).not.toHaveBeenCalled();
  });

  it('restarts the pause on every keystroke', async () => {
    vi.useFakeTimers();
    const { type, props } = renderDialog();
    type('mer');
    await act(async () => {
      vi.advanceTimersByTime(200);
    });
    type('merc');
    await act(async () => {
      vi.advanceTimersByTime(200);
    });
    type('mercy');
    await act(async () => {
      vi.advanceTimersByTime(220);
    });
    expect(vi.mocked(props.searchVerses!).mock.calls).toEqual([['mercy', 'en']]);
  });
});

describe('SearchDialog chapter matches and choices', () => {
  it('shows the first 8 chapters for an empty field and the matching chapters for a name', () => {
    const { type, chapterRows, verseRows, jumpButton } = renderDialog();
    expect(chapterRows()).toHaveLength(8);
    expect(jumpButton()).toBeNull();
    expect(verseRows()).toHaveLength(0);
    type('kahf');
    expect(chapterRows().map((r) => r.textContent)).toEqual([`18${kahf}${fixtureChapter(18).name_arabic}`]);
    type('ka');
    expect(chapterRows().length).toBeGreaterThan(0);
  });

  it('opens the reader at a chapter match, a direct jump or a verse result, then closes', async () => {
    vi.useFakeTimers();
    const [first, second] = fixtureVerses(2)[2][254].words;
    const searchVerses = vi.fn(async () => [
      hit('2:255', `<span>${first.text_uthmani}</span>  ${second.text_uthmani}`, '<em>Allah</em> - there is no deity'),
    ]);
    const { type, chapterRows, jumpButton, verseRows, props } = renderDialog({ searchVerses });
    type('kahf');
    fireEvent.click(chapterRows()[0]);
    type('2:255');
    fireEvent.click(jumpButton()!);
    type('allah');
    await act(async () => {
      vi.advanceTimersByTime(220);
    });
    const row = verseRows()[0];
    expect(row.querySelector('.search-verse-text')!.textContent).toBe(`${first.text_uthmani} ${second.text_uthmani}`);
    expect(row.querySelector('.search-verse-translation')!.textContent).toBe('Allah - there is no deity');
    fireEvent.click(row);
    expect(vi.mocked(props.onJumpToVerse).mock.calls).toEqual([
      [18, undefined],
      [2, 255],
      [2, 255],
    ]);
    expect(props.onClose).toHaveBeenCalledTimes(3);
  });

  it('jumps on Enter with what the field holds, even before the last key has been drawn', () => {
    const { field, props } = renderDialog();
    // The value without its input event: a fast typist's Enter may come before that render.
    field().value = '2:255';
    fireEvent.keyDown(field(), { key: 'Enter' });
    field().value = 'kahf';
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(vi.mocked(props.onJumpToVerse).mock.calls).toEqual([[2, 255]]);
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it('keeps the query and its results across closing and reopening', async () => {
    vi.useFakeTimers();
    const searchVerses = vi.fn(async () => [hit('18:10')]);
    const view = renderDialog({ searchVerses });
    view.type('cave');
    await act(async () => {
      vi.advanceTimersByTime(220);
    });
    view.rerender(<SearchDialog {...view.props} searchVerses={searchVerses} open={false} />);
    expect((view.container.querySelector('dialog') as HTMLDialogElement).open).toBe(false);
    view.rerender(<SearchDialog {...view.props} searchVerses={searchVerses} open />);
    expect(view.field().value).toBe('cave');
    expect(view.verseRows()).toHaveLength(1);
    expect(searchVerses).toHaveBeenCalledTimes(1);
  });

  it('reports closing on Escape, the close button and a click outside the box', () => {
    const { container, props } = renderDialog();
    const dialog = container.querySelector('dialog')!;
    fireEvent(dialog, new Event('cancel', { cancelable: true }));
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    fireEvent.click(dialog);
    fireEvent.click(container.querySelector('.search-box')!);
    expect(props.onClose).toHaveBeenCalledTimes(3);
  });

  it('shows no results and no message when the search fails', async () => {
    vi.useFakeTimers();
    const { type, verseRows, container } = renderDialog({ searchVerses: () => Promise.reject(new Error('offline')) });
    type('mercy');
    await act(async () => {
      vi.advanceTimersByTime(220);
    });
    expect(verseRows()).toHaveLength(0);
    expect(container.querySelector('.search-status')).toBeNull();
  });
});

describe('SearchDialog against the content service', () => {
  let fake: FakeService;
  beforeAll(async () => {
    fake = await startFakeService({ dataDir: `${process.cwd()}/ui/data` });
  });
  afterAll(async () => {
    await fake?.close();
  });

  const client = () =>
    createContentClient({
      apiBase: fake.url,
      getOfflineSurah: async () => null,
      getSavedChapterVerses: async () => null,
      getOfflineTextChapter: async () => null,
      loadBuiltInChapter: async () => null,
    });

  it('never lets a slow answer to an older query replace the current results', async () => {
    const { searchVerses } = client();
    const { type, verseRows, container } = renderDialog({ searchVerses });
    fake.setFault(/\/search$/, { delayMs: 900 });
    type('merciful');
    await vi.waitFor(() => expect(fake.requests.some((r) => r.search.includes('q=merciful'))).toBe(true), { timeout: 2000 });
    expect(container.querySelector('.search-status')!.textContent).toBe('Searching verses...');
    fake.clearFaults();
    type('patient');
    await vi.waitFor(() => expect(verseRows().length).toBeGreaterThan(0), { timeout: 2000 });
    const shown = () => verseRows().map((r) => r.querySelector('.search-verse-translation')?.textContent ?? '');
    expect(shown().every((text) => /patient/i.test(text))).toBe(true);
    // Let the delayed answer for "merciful" arrive; the list must not change.
    await new Promise((resolve) => setTimeout(resolve, 1100));
    expect(shown().every((text) => /patient/i.test(text))).toBe(true);
    expect(container.querySelector('.search-status')).toBeNull();
  });
});
