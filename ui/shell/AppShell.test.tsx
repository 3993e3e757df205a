import 'fake-indexeddb/auto';
import { act, cleanup, render, renderHook, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshDocument } from '../accounts/accountsDocument';
import type { AccountsDocument } from '../accounts/types';
import { PLAYBACK_SESSION_KEY } from '../audio/playbackSession';
import { hasBuiltInData, withContentService, type AppOrigin, type FakeService } from '../content/testing/clientHarness';
import { AppShell } from './AppShell';
import { shellWorld, type ShellWorld } from './testing/shellWorld';
import { useAccountsStore } from './useAccountsStore';
import { TOAST_MS, useToast } from './useToast';
import type { ShellServices } from './services.types';
import { useAppShell } from './useAppShell';
import { togglePlayback } from './playbackActions';

const storedAccounts = (): AccountsDocument | null => {
  const text = localStorage.getItem('miraq:accounts_v1');
  return text ? (JSON.parse(text) as AccountsDocument) : null;
};

function storeAccounts(update: (doc: AccountsDocument) => AccountsDocument): AccountsDocument {
  const doc = update(freshDocument('Amina'));
  localStorage.setItem('miraq:accounts_v1', JSON.stringify(doc));
  return doc;
}

const verseRequests = (fake: FakeService, chapterId: number) =>
  fake.requests.filter((r) => r.method === 'GET' && r.path === `/api/v4/verses/by_chapter/${chapterId}`);

describe.skipIf(!hasBuiltInData)('app shell over the fake content service', () => {
  // Faults, requests and a gone service are put back after every test.
  const service = withContentService();
  let fake: FakeService;
  let app: AppOrigin;
  let world: ShellWorld;

  beforeEach(() => {
    ({ fake, app } = service);
    localStorage.clear();
    // A font link already in the page is kept; the test DOM loads no style sheets.
    document.head.innerHTML = '<link rel="stylesheet" data-miraq-fonts="1">';
    world = shellWorld(fake, app);
  });
  afterEach(() => cleanup());

  it('creates and saves "Default Reader" on a first start and shows home with chapter 1', async () => {
    render(<AppShell services={world.services} />);
    await screen.findAllByText(/Default Reader/);
    expect(storedAccounts()?.profiles.map((p) => p.name)).toEqual(['Default Reader']);
    expect(document.querySelector('[aria-current="page"]')?.textContent).toContain('Home');
    await waitFor(() => expect(verseRequests(fake, 1).length).toBe(1));
  });

  it('resumes a stored session paused at its position once the audio record arrives', async () => {
    world.media.stored.set(
      PLAYBACK_SESSION_KEY,
      JSON.stringify({
        chapterId: 18,
        reciterId: 7,
        currentTimeMs: 95_000,
        durationMs: 600_000,
        activeVerseKey: '18:10',
      }),
    );
    const loads = vi.spyOn(world.player, 'loadChapter');
    render(<AppShell services={world.services} />);
    await waitFor(() => expect(loads).toHaveBeenCalled());
    expect(loads.mock.calls.map((c) => [c[0], c[1], c[5], c[6]])).toEqual([[18, 7, false, 95_000]]);
    const audio = world.media.media[0];
    audio.metadata(600_000);
    expect(Math.round(audio.currentTime * 1000)).toBe(95_000);
    expect(audio.paused).toBe(true);
    const snap = world.player.getSnapshot();
    expect(snap).toMatchObject({ chapterId: 18, reciterId: 7, isPlaying: false });
    expect(verseRequests(fake, 18).length).toBe(1);
  });

  it.each([0, 115])('falls back to the last-read chapter when the session names chapter %i', async (bad) => {
    storeAccounts((doc) => ({
      ...doc,
      profiles: doc.profiles.map((p) => ({ ...p, lastRead: { chapterId: 36, verseNumber: 4, pageNumber: 440 } })),
    }));
    world.media.stored.set(
      PLAYBACK_SESSION_KEY,
      JSON.stringify({ chapterId: bad, reciterId: 7, currentTimeMs: 5000, durationMs: 0, activeVerseKey: null }),
    );
    render(<AppShell services={world.services} />);
    await waitFor(() => expect(verseRequests(fake, 36).length).toBe(1));
    expect(verseRequests(fake, bad).length).toBe(0);
  });

  it('reloads the verses and counts another progress event when only the translations change', async () => {
    let model: ReturnType<typeof useAppShell> | null = null;
    function Probe({ services }: { services: ShellServices }) {
      model = useAppShell(services);
      return null;
    }
    render(<Probe services={world.services} />);
    await waitFor(() => expect(storedAccounts()?.profiles[0].totalAyahsRead).toBe(5));
    act(() => model!.updateSettings({ selectedTranslationIds: [85, 20] }));
    await waitFor(() => expect(storedAccounts()?.profiles[0].totalAyahsRead).toBe(10));
    const requests = verseRequests(fake, 1);
    expect(requests).toHaveLength(2);
    expect(requests[1].search).toContain('translations=85%2C20');
  });

  it('opens the reader in Study from the navigation while the mode is the listening stage; shows the offline banner while offline', async () => {
    storeAccounts((doc) => ({
      ...doc,
      profiles: doc.profiles.map((p) => ({ ...p, settings: { ...p.settings, readerMode: 'focus' as const } })),
    }));
    render(<AppShell services={world.services} />);
    const nav = await screen.findByRole('navigation', { name: 'Workspace navigation' });
    act(() => within(nav).getByRole('button', { name: 'Quran' }).click());
    await screen.findByRole('group', { name: 'Reading mode' });
    expect(screen.getByRole('button', { name: 'Study' }).getAttribute('aria-pressed')).toBe('true');
    await waitFor(() => expect(storedAccounts()?.profiles[0].settings.readerMode).toBe('study'));

    const notice = 'You are offline. Showing saved Surahs, audio, and local data.';
    expect(screen.queryByText(notice)).toBeNull();
    act(() => void window.dispatchEvent(new Event('offline')));
    expect(screen.getByText(notice)).toBeTruthy();
    act(() => void window.dispatchEvent(new Event('online')));
    expect(screen.queryByText(notice)).toBeNull();
  });

  it('starts a chapter opened while a jump is still pending at its top', async () => {
    let model: ReturnType<typeof useAppShell> | null = null;
    function Probe({ services }: { services: ShellServices }) {
      model = useAppShell(services);
      return null;
    }
    render(<Probe services={world.services} />);
    await waitFor(() => expect(storedAccounts()?.profiles[0].lastRead?.chapterId).toBe(1));
    // A search jump to 3:50, then another chapter from the drawer before 3's verses are in.
    act(() => model!.jumpToVerse(3, 50));
    act(() => model!.openChapter(4));
    await waitFor(() => expect(storedAccounts()?.profiles[0].lastRead?.chapterId).toBe(4));
    expect(storedAccounts()?.profiles[0].lastRead?.verseNumber).toBe(1);
  });

  it('loads the audio record once when a reciter is chosen during playback, and plays it', async () => {
    const asked: string[] = [];
    const services: ShellServices = {
      ...world.services,
      loadChapterAudio: (reciterId, chapterId) => {
        asked.push(`${reciterId}:${chapterId}`);
        return world.services.loadChapterAudio(reciterId, chapterId);
      },
    };
    let model: ReturnType<typeof useAppShell> | null = null;
    function Probe() {
      model = useAppShell(services);
      return null;
    }
    render(<Probe />);
    await waitFor(() => expect(model?.chapter.chapterAudio).toBeTruthy());
    await act(async () => model!.togglePlayback());
    await waitFor(() => expect(world.player.getSnapshot().isPlaying).toBe(true));

    const loads = vi.spyOn(world.player, 'loadChapter');
    act(() => model!.selectReciter(97));
    await waitFor(() => expect(loads).toHaveBeenCalled());
    await waitFor(() => expect(storedAccounts()?.profiles[0].settings.selectedReciterId).toBe(97));
    expect(loads.mock.calls.map((c) => [c[0], c[1], c[5], c[6]])).toEqual([[1, 97, true, 0]]);
    expect(asked.filter((key) => key === '97:1')).toEqual(['97:1']);
    expect(verseRequests(fake, 1)).toHaveLength(1);
  });

  it('plays at the profile speed and pause, and continues reading where playback stopped', async () => {
    storeAccounts((doc) => ({
      ...doc,
      profiles: doc.profiles.map((p) => ({ ...p, settings: { ...p.settings, playbackSpeed: 3, pauseBetweenVerses: 4 } })),
    }));
    let model: ReturnType<typeof useAppShell> | null = null;
    function Probe({ services }: { services: ShellServices }) {
      model = useAppShell(services);
      return null;
    }
    render(<Probe services={world.services} />);
    await waitFor(() => expect(storedAccounts()?.profiles[0].lastRead?.chapterId).toBe(1));
    const audio = world.media.media[0];
    // A stored speed that is not offered plays at the reciter's pace.
    expect(audio.playbackRate).toBe(1);
    act(() => model!.changeSpeed(1.5));
    await waitFor(() => expect(audio.playbackRate).toBe(1.5));
    expect(storedAccounts()?.profiles[0].settings).toMatchObject({ playbackSpeed: 1.5, pauseBetweenVerses: 4 });
    await waitFor(() => expect(model!.currentSurah).toBeTruthy());
    act(() => model!.togglePlayback('1:3'));
    await waitFor(() => expect(world.player.getSnapshot()).toMatchObject({ isPlaying: true, activeVerseKey: '1:3' }));
    act(() => model!.pauseOrPlay());
    await waitFor(() => expect(storedAccounts()?.profiles[0].lastRead).toMatchObject({ chapterId: 1, verseNumber: 3 }));
  });

  it('switches silently to a saved reciter when the chosen one has no record offline', async () => {
    // Save chapter 112 for reciter 97 while the service is up, then lose the service.
    const saved = await world.services.loadChapterAudio(97, 112);
    const { verses } = await world.services.loadChapterVerses(112, [], 'en');
    await world.services.downloadSurahOffline({
      reciterId: 97,
      reciterName: 'Saved Reciter',
      chapterId: 112,
      surahName: 'Al-Ikhlas',
      surahArabic: '',
      versesCount: 4,
      verses,
      audioData: saved.audio,
    });
    storeAccounts((doc) => ({
      ...doc,
      profiles: doc.profiles.map((p) => ({ ...p, lastRead: { chapterId: 112, verseNumber: 1, pageNumber: 604 } })),
    }));
    await fake.goAway();
    try {
      render(<AppShell services={world.services} />);
      await waitFor(() => expect(storedAccounts()?.profiles[0].settings.selectedReciterId).toBe(97));
      expect(document.querySelector('.shell-toast')?.textContent ?? '').toBe('');

      // Pressing play with no record held makes the same switch, and says so.
      cleanup();
      const toasts: string[] = [];
      const chosen: number[] = [];
      const loads = vi.spyOn(world.player, 'loadChapter').mockResolvedValue(undefined);
      await togglePlayback({
        services: world.services,
        chapterId: 112,
        reciterId: 7,
        chapterAudio: null,
        offlineItems: [],
        title: 'Al-Ikhlas',
        artistFor: (id) => (id === 97 ? 'Saved Reciter' : 'Reciter'),
        switchedReciterText: 'Switched to saved reciter',
        pendingSessionResume: { current: null },
        selectReciterId: (id) => chosen.push(id),
        showToast: (text) => toasts.push(text),
      });
      expect(chosen).toEqual([97]);
      expect(toasts).toEqual(['Switched to saved reciter: Saved Reciter']);
      expect(loads.mock.calls.at(-1)?.slice(0, 2)).toEqual([112, 97]);
      expect(loads.mock.calls.at(-1)?.[5]).toBe(true);
    } finally {
      await fake.comeBack();
    }
  });
});

describe('profile updates and toasts', () => {
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('keeps three profile updates made before one render, and saves the last document', async () => {
    const saves: AccountsDocument[] = [];
    const { result } = renderHook(() =>
      useAccountsStore((doc) => {
        saves.push(doc);
        return Promise.resolve();
      }),
    );
    act(() => result.current.adopt(freshDocument('Amina')));
    act(() => {
      result.current.updateActiveProfile((p) => ({ ...p, totalTasbihCount: p.totalTasbihCount + 33 }));
      result.current.updateActiveProfile((p) => ({ ...p, dailyGoalAyahs: 40 }));
      result.current.updateSettings({ palette: 'oled' });
    });
    const profile = result.current.store!.profiles[0];
    expect(profile).toMatchObject({ totalTasbihCount: 33, dailyGoalAyahs: 40 });
    expect(profile.settings.palette).toBe('oled');
    expect(saves).toHaveLength(3);
    expect(saves[2].profiles[0]).toEqual(profile);
  });

  it('lets a second toast replace the first and stay its full time', () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useToast());
    act(() => result.current.showToast('first'));
    act(() => void vi.advanceTimersByTime(3000));
    act(() => result.current.showToast('second'));
    expect(result.current.toastMessage).toBe('second');
    act(() => void vi.advanceTimersByTime(TOAST_MS - 1));
    expect(result.current.toastMessage).toBe('second');
    act(() => void vi.advanceTimersByTime(1));
    expect(result.current.toastMessage).toBeNull();
  });
});
