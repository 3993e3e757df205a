import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fixtureChapters, fixtureChaptersAr } from '../search/chapterFixture.testutil';
import { SurahDrawer, type SurahDrawerProps } from './SurahDrawer';

const all114 = Array.from({ length: 114 }, (_, i) => i + 1);

function renderDrawer(overrides: Partial<SurahDrawerProps> = {}) {
  const audio = overrides.offlineAudioIds ?? new Set<number>();
  const text = overrides.offlineTextIds ?? all114;
  const props: SurahDrawerProps = {
    open: true,
    uiLanguage: 'en',
    surahs: fixtureChapters,
    currentChapterId: 1,
    isOnline: true,
    offlineTextIds: text,
    offlineAudioIds: audio,
    offlineChapterIds: new Set([...text, ...audio]),
    onSelectSurah: vi.fn(),
    onClose: vi.fn(),
    ...overrides,
  };
  const view = render(<SurahDrawer {...props} />);
  const rows = () => [...view.container.querySelectorAll<HTMLElement>('[data-list] .drawer-row')];
  const chapterIds = () => rows().map((row) => Number(row.dataset.chapter));
  const pressed = () => [...view.container.querySelectorAll('.drawer-filter[aria-pressed="true"]')].map((b) => b.textContent);
  const showJuz = () => fireEvent.click(screen.getByRole('button', { name: 'Juz' }));
  return { ...view, props, rows, chapterIds, pressed, showJuz };
}

afterEach(() => cleanup());

describe('SurahDrawer offline filter', () => {
  it('offline with saved recitations preselects the audio filter and lists only those chapters', () => {
    const d = renderDrawer({ isOnline: false, offlineAudioIds: new Set([18, 36]) });
    expect(d.pressed()).toEqual(['Audio (2)']);
    expect(d.chapterIds()).toEqual([18, 36]);
  });

  it('online lists every chapter with no filter pressed, and follows connectivity both ways', () => {
    const d = renderDrawer({ offlineAudioIds: new Set([18]) });
    expect(d.pressed()).toEqual([]);
    expect(d.chapterIds()).toEqual(all114);
    d.rerender(<SurahDrawer {...d.props} isOnline={false} />);
    expect(d.chapterIds()).toEqual([18]);
    d.rerender(<SurahDrawer {...d.props} isOnline />);
    expect(d.chapterIds()).toHaveLength(114);
  });

  it.each([
    { name: 'offline with only text', audio: [], text: all114, pressed: ['Text (114)'] },
    { name: 'offline with nothing saved', audio: [], text: [], pressed: [] },
  ])('$name: filter $pressed', ({ audio, text, pressed }) => {
    const d = renderDrawer({ isOnline: false, offlineAudioIds: new Set(audio), offlineTextIds: text });
    expect(d.pressed()).toEqual(pressed);
    expect(d.chapterIds()).toHaveLength(114);
  });

  it('pressing the active filter returns to all; a new saved chapter applies the rule again', () => {
    const d = renderDrawer({ isOnline: false, offlineAudioIds: new Set([2]) });
    fireEvent.click(screen.getByRole('button', { name: 'Audio (1)' }));
    expect(d.pressed()).toEqual([]);
    expect(d.chapterIds()).toHaveLength(114);
    const audio = new Set([2, 3]);
    d.rerender(<SurahDrawer {...d.props} offlineAudioIds={audio} offlineChapterIds={new Set([...all114])} />);
    expect(d.chapterIds()).toEqual([2, 3]);
  });
});

describe('SurahDrawer chapter list', () => {
  it.each([
    { query: '18', ids: [18] },
    { query: ' KAHF ', ids: [18] },
    { query: fixtureChapters[17].name_arabic, ids: [18] },
    { query: fixtureChapters[17].translated_name.name.toLowerCase(), ids: [18] },
    { query: '1', ids: [1] },
  ])('filter "$query" keeps $ids', ({ query, ids }) => {
    const d = renderDrawer();
    fireEvent.input(screen.getByRole('searchbox'), { target: { value: query } });
    expect(d.chapterIds()).toEqual(ids);
  });

  it('rows show the count with saved badges, mark the current chapter, and choosing one closes', () => {
    const d = renderDrawer({ currentChapterId: 2, offlineAudioIds: new Set([2]), offlineTextIds: [1, 2] });
    const [first, second, third] = d.rows();
    expect(first.querySelector('.drawer-meta')?.textContent).toBe('7 verses · Text');
    expect(second.querySelector('.drawer-meta')?.textContent).toBe('286 verses · Text + Audio');
    expect(third.querySelector('.drawer-meta')?.textContent).toBe('200 verses');
    expect(second.getAttribute('aria-current')).toBe('true');
    expect(first.getAttribute('aria-current')).toBeNull();
    fireEvent.click(third);
    expect(d.props.onSelectSurah).toHaveBeenCalledWith(3);
    expect(d.props.onClose).toHaveBeenCalled();
  });

  it('in Arabic names chapters by their translated name and lays out right to left', () => {
    const d = renderDrawer({ uiLanguage: 'ar', surahs: fixtureChaptersAr });
    expect(d.container.querySelector('dialog')?.getAttribute('dir')).toBe('rtl');
    expect(d.rows()[0].querySelector('.drawer-name')?.textContent).toBe(fixtureChaptersAr[0].translated_name.name);
  });

  it('Escape, the backdrop and the close button report closing', () => {
    const d = renderDrawer();
    const dialog = d.container.querySelector('dialog')!;
    fireEvent(dialog, new Event('cancel', { cancelable: true }));
    fireEvent.click(dialog);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(d.props.onClose).toHaveBeenCalledTimes(3);
  });
});

describe('SurahDrawer juz tab', () => {
  const juzRow = (d: ReturnType<typeof renderDrawer>, juz: number) => d.rows().find((row) => row.dataset.juz === String(juz));

  it('with the audio filter and only chapter 45 saved, juz 25 and 26 are both partial', () => {
    const d = renderDrawer({ isOnline: false, offlineAudioIds: new Set([45]) });
    d.showJuz();
    expect(d.rows().map((row) => row.dataset.juz)).toEqual(['25', '26']);
    expect(juzRow(d, 25)?.querySelector('.drawer-mark')?.textContent).toBe('Saved offline (partial)');
    expect(juzRow(d, 26)?.querySelector('.drawer-mark')?.textContent).toBe('Saved offline (partial)');
  });

  it('marks a juz full when all its chapters are saved and lists all 30 for the all filter', () => {
    const d = renderDrawer({ isOnline: false, offlineAudioIds: new Set([1, 2]) });
    d.showJuz();
    expect(d.rows().map((row) => row.dataset.juz)).toEqual(['1', '2', '3']);
    expect(juzRow(d, 1)?.querySelector('.drawer-mark')?.textContent).toBe('Saved offline');
    expect(juzRow(d, 3)?.querySelector('.drawer-mark')?.textContent).toBe('Saved offline (partial)');
    fireEvent.click(screen.getByRole('button', { name: 'Audio (2)' }));
    expect(d.rows()).toHaveLength(30);
  });

  it('choosing a juz row opens its first chapter and closes', () => {
    const d = renderDrawer();
    d.showJuz();
    expect(screen.queryByRole('searchbox')).toBeNull();
    fireEvent.click(juzRow(d, 26)!);
    expect(d.props.onSelectSurah).toHaveBeenCalledWith(46);
    expect(d.props.onClose).toHaveBeenCalled();
  });
});
