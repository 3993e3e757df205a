import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Bookmark, DateKey, Profile } from '../accounts/types';
import { defaultSettings } from '../appearance/settings';
import { useDeviceZone } from '../prayer/deviceZone.testutil';
import { makeDefaultPrayerConfig, makeDefaultReminders } from '../prayer/types';
import type { OfflineSurahMeta } from '../storage/types';
import { fixtureChapter, fixtureChapters, fixtureChaptersAr } from '../search/chapterFixture.testutil';
import { HomeView, type HomeViewProps } from './HomeView';
import { localDateKey } from './homeModel';

// Friday 20 March 2026, 22:30 in Makkah: after Isha.
const AFTER_ISHA = new Date('2026-03-20T19:30:00Z');

function makeProfile(overrides: Partial<Profile> = {}): Profile {
  return {
    id: 'prof-1',
    name: 'Amina',
    avatarColor: 'oklch(0.46 0.125 168)',
    createdAt: '2026-01-01T00:00:00.000Z',
    lastRead: { chapterId: 18, verseNumber: 10, pageNumber: 294 },
    dailyGoalAyahs: 20,
    dailyGoalMinutes: 15,
    streakDays: 4,
    lastActiveDate: '2026-03-20' as DateKey,
    totalAyahsRead: 321,
    totalMinutesListened: 42,
    totalTasbihCount: 0,
    memorizedSurahs: [],
    memorizedAyahs: [],
    bookmarks: [],
    notes: {},
    activityLog: {},
    settings: defaultSettings(),
    prayerConfig: makeDefaultPrayerConfig(),
    reminders: makeDefaultReminders(),
    ...overrides,
  };
}

function todayLog(ayahsRead: number) {
  const date = localDateKey(new Date()) as DateKey;
  return { [date]: { date, ayahsRead, minutesListened: 0, adhkarCompleted: 0 } };
}

function bookmark(chapterId: number, verseNumber: number): Bookmark {
  const chapter = fixtureChapter(chapterId);
  return {
    verseKey: `${chapterId}:${verseNumber}`,
    chapterId,
    verseNumber,
    surahName: chapter.name_simple,
    arabicSnippet: chapter.name_arabic,
    createdAt: '2026-03-01T00:00:00.000Z',
  };
}

function saved(chapterId: number, reciterId: number, reciterName: string): OfflineSurahMeta {
  return {
    key: `${reciterId}_${chapterId}`,
    reciterId,
    reciterName,
    chapterId,
    surahName: `Stored name ${chapterId}`,
    surahArabic: '',
    versesCount: 1,
    audioSizeBytes: 1,
    downloadedAt: '0',
  };
}

function renderHome(overrides: Partial<HomeViewProps> = {}) {
  const props: HomeViewProps = {
    uiLanguage: 'en',
    profile: makeProfile(),
    surahs: fixtureChapters,
    isOnline: true,
    offlineItems: [],
    offlineTextIds: [],
    onContinueReading: vi.fn(),
    onListenSurah: vi.fn(),
    onNavigateTab: vi.fn(),
    ...overrides,
  };
  const view = render(<HomeView {...props} />);
  const panel = (name: string) => view.container.querySelector<HTMLElement>(`[data-panel="${name}"]`);
  const tile = (name: string) => view.container.querySelector<HTMLElement>(`[data-tile="${name}"]`)!;
  return { ...view, props, panel, tile };
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('HomeView tiles', () => {
  it.each([
    { read: 25, goal: 20, shown: '25 / 20', percent: 100 },
    { read: 5, goal: 20, shown: '5 / 20', percent: 25 },
    { read: 3, goal: 0, shown: '3 / 0', percent: 100 },
  ])('shows $shown with a bar at $percent%', ({ read, goal, shown, percent }) => {
    const { tile } = renderHome({ profile: makeProfile({ dailyGoalAyahs: goal, activityLog: todayLog(read) }) });
    expect(tile('goal').querySelector('.home-tile-value')!.textContent).toBe(shown);
    expect(tile('goal').querySelector('progress')!.getAttribute('value')).toBe(String(percent));
  });

  it('shows the streak with the name and the lifetime totals', () => {
    const { tile } = renderHome();
    expect(tile('streak').textContent).toBe('Day streak4Amina');
    expect(tile('totals').textContent).toBe('Verses read32142 Minutes listened');
  });
});

describe('HomeView next prayer', () => {
  useDeviceZone('Asia/Riyadh', 180);

  it('after Isha counts down to the next morning’s Fajr and names the city; the tile opens the prayer view', () => {
    vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
    vi.setSystemTime(AFTER_ISHA);
    const { tile, props } = renderHome();
    const prayer = tile('prayer');
    expect(prayer.querySelector('.home-tile-value')!.textContent).toBe('Fajr');
    const countdown = () => prayer.querySelector('.home-countdown')!.textContent!;
    const [hours, minutes] = countdown().split(':').map(Number);
    // Fajr in Makkah is a little after 05:00, so about six and a half hours away.
    expect(hours * 60 + minutes).toBeGreaterThan(6 * 60);
    expect(hours * 60 + minutes).toBeLessThan(7 * 60);
    expect(prayer.querySelector('.home-tile-note')!.textContent).toBe(`${countdown()} · Makkah, Saudi Arabia`);

    const before = countdown();
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    const seconds = (text: string) => text.split(':').reduce((s, part) => s * 60 + Number(part), 0);
    expect(seconds(before) - seconds(countdown())).toBe(1);

    fireEvent.click(prayer);
    expect(props.onNavigateTab).toHaveBeenCalledWith('prayer');
  });

  it('does not re-render while the document is hidden and catches up when it shows again', () => {
    vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
    vi.setSystemTime(AFTER_ISHA);
    const { tile } = renderHome();
    const countdown = () => tile('prayer').querySelector('.home-countdown')!.textContent;
    const shown = countdown();
    const visibility = vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
    act(() => {
      vi.advanceTimersByTime(5000);
    });
    expect(countdown()).toBe(shown);
    visibility.mockReturnValue('visible');
    act(() => {
      document.dispatchEvent(new Event('visibilitychange'));
    });
    expect(countdown()).not.toBe(shown);
  });
});

describe('HomeView greeting and resume card', () => {
  it('greets with the Arabic comma and shows the weekday and Hijri lines', () => {
    renderHome({ uiLanguage: 'ar', surahs: fixtureChaptersAr });
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('السلام عليكم، Amina!');
    expect(document.querySelector('.home-date-line')!.textContent).toContain(' · ');
  });

  it('shows the weekday line alone when the Hijri formatter fails', () => {
    const Real = Intl.DateTimeFormat;
    vi.spyOn(Intl, 'DateTimeFormat').mockImplementation(function (locale?: string | string[], options?: Intl.DateTimeFormatOptions) {
      if (String(locale).includes('islamic')) throw new RangeError('no calendar');
      return new Real(locale, options);
    } as unknown as typeof Intl.DateTimeFormat);
    renderHome();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('As-salamu alaykum, Amina!');
    expect(document.querySelector('.home-date-line')!.textContent).not.toContain('·');
  });

  it('resumes at the last-read verse and offers listening to that chapter', () => {
    const { props } = renderHome();
    const card = screen.getByTestId('resume-card');
    expect(card.querySelector('.home-resume-title')!.textContent).toBe(
      `18. ${fixtureChapter(18).name_simple}${fixtureChapter(18).name_arabic}`,
    );
    expect(card.querySelector('.home-resume-facts')!.textContent).toBe('18:10 · Page 294');
    fireEvent.click(within(card).getByRole('button', { name: 'Continue reading' }));
    fireEvent.click(within(card).getByRole('button', { name: 'Listening' }));
    expect(props.onContinueReading).toHaveBeenCalledWith(18, 10);
    expect(props.onListenSurah).toHaveBeenCalledWith(18);
  });

  it('names the first chapter for an unknown last-read chapter but keeps the stored position on its buttons', () => {
    const { props } = renderHome({ profile: makeProfile({ lastRead: { chapterId: 200, verseNumber: 3, pageNumber: 9 } }) });
    const card = screen.getByTestId('resume-card');
    expect(card.querySelector('.home-resume-title')!.textContent).toContain(`1. ${fixtureChapter(1).name_simple}`);
    fireEvent.click(within(card).getByRole('button', { name: 'Continue reading' }));
    expect(props.onContinueReading).toHaveBeenCalledWith(200, 3);
  });

  it('before the chapter list loads shows no resume card, no quick access, and stored names for saved items', () => {
    const { panel } = renderHome({
      surahs: [],
      isOnline: false,
      offlineItems: [saved(2, 7, 'Reciter A'), { ...saved(3, 7, 'Reciter A'), surahName: '' }],
      offlineTextIds: [5],
    });
    expect(screen.queryByTestId('resume-card')).toBeNull();
    expect(panel('quick')!.querySelectorAll('.home-chapter-cell')).toHaveLength(0);
    const audioTitles = [...panel('saved-audio')!.querySelectorAll('.home-chapter-title')].map((e) => e.textContent);
    expect(audioTitles).toEqual(['Stored name 2', 'Surah 3']);
    expect(panel('saved-text')!.querySelector('.home-chapter-title')!.textContent).toBe('Surah 5');
    expect(panel('saved-text')!.querySelector('.home-chapter-note')!.textContent).toBe('Text');
  });
});

describe('HomeView offline panels', () => {
  it('appear only while offline, grouping a chapter saved for two reciters under its first item', () => {
    const offlineItems = [saved(36, 7, 'Reciter A'), saved(2, 7, 'Reciter A'), saved(2, 97, 'Reciter B')];
    const online = renderHome({ offlineItems, offlineTextIds: [1, 2] });
    expect(online.panel('saved-audio')).toBeNull();
    expect(online.panel('saved-text')).toBeNull();
    cleanup();

    const offline = renderHome({ isOnline: false, offlineItems, offlineTextIds: [] });
    const audio = offline.panel('saved-audio')!;
    expect(audio.querySelector('.home-count')!.textContent).toBe('2');
    const cells = [...audio.querySelectorAll<HTMLElement>('.home-chapter-cell')];
    expect(cells.map((c) => c.querySelector('.home-chapter-number')!.textContent)).toEqual(['2', '36']);
    expect(cells[0].querySelector('.home-chapter-note')!.textContent).toBe('Reciter A');
    expect(offline.panel('saved-text')).toBeNull();
    fireEvent.click(cells[0]);
    expect(offline.props.onListenSurah).toHaveBeenCalledWith(2);
  });

  it('with all 114 chapters readable shows the count 114 and chapters 1 to 12', () => {
    const ids = Array.from({ length: 114 }, (_, i) => 114 - i);
    const { panel, props } = renderHome({ isOnline: false, offlineTextIds: ids });
    const reading = panel('saved-text')!;
    expect(reading.querySelector('.home-count')!.textContent).toBe('114');
    const cells = [...reading.querySelectorAll<HTMLElement>('.home-chapter-cell')];
    expect(cells.map((c) => Number(c.querySelector('.home-chapter-number')!.textContent))).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    expect(cells[1].querySelector('.home-chapter-note')!.textContent).toBe('286 verses');
    fireEvent.click(cells[1]);
    expect(props.onContinueReading).toHaveBeenCalledWith(2, 1);
  });
});

describe('HomeView quick access and bookmarks', () => {
  it('opens the six quick-access chapters at their start', () => {
    const { panel, props } = renderHome();
    const cells = [...panel('quick')!.querySelectorAll<HTMLElement>('.home-chapter-cell')];
    expect(cells.map((c) => Number(c.querySelector('.home-chapter-number')!.textContent))).toEqual([1, 18, 36, 55, 67, 112]);
    fireEvent.click(cells[1]);
    expect(props.onContinueReading).toHaveBeenCalledWith(18, 1);
    fireEvent.click(within(panel('quick')!).getByRole('button', { name: 'Surahs' }));
    expect(props.onNavigateTab).toHaveBeenCalledWith('quran');
  });

  it('lists the four newest of five bookmarks, each opening its verse', () => {
    const bookmarks = [bookmark(2, 255), bookmark(18, 10), bookmark(36, 1), bookmark(67, 2), bookmark(1, 1)];
    const { panel, props } = renderHome({ profile: makeProfile({ bookmarks }) });
    const items = [...panel('bookmarks')!.querySelectorAll<HTMLElement>('.home-bookmark')];
    expect(items.map((b) => b.querySelector('.home-bookmark-title')!.textContent)).toEqual(
      bookmarks.slice(0, 4).map((b) => `${b.surahName} · ${b.verseKey}`),
    );
    fireEvent.click(items[0]);
    expect(props.onContinueReading).toHaveBeenCalledWith(2, 255);
    fireEvent.click(within(panel('bookmarks')!).getByRole('button', { name: 'Listening' }));
    expect(props.onNavigateTab).toHaveBeenCalledWith('listen');
  });

  it('without bookmarks shows the hint with the Adhkar and Prayer shortcuts', () => {
    const { panel, props } = renderHome();
    const bookmarks = panel('bookmarks')!;
    expect(bookmarks.textContent).toContain('Bookmark any verse while reading to keep it handy here.');
    fireEvent.click(within(bookmarks).getByRole('button', { name: 'Adhkar & Tasbih' }));
    fireEvent.click(within(bookmarks).getByRole('button', { name: 'Prayer & Azan' }));
    fireEvent.click(within(bookmarks).getByRole('button', { name: 'Account' }));
    expect(vi.mocked(props.onNavigateTab).mock.calls).toEqual([['adhkar'], ['prayer'], ['account']]);
  });
});
