// Test-only page: mounts one of the home, search, listening and adhkar views with
// the state a shell would hold, for the browser suite. Never shipped.
// Query: view=home|search|listen|adhkar, lang=en|ar, offline=1, api=<fake service base>.
import { render } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import '../../../../ui/appearance/tokens.css';
import '../../../../ui/controls/controls.css';
import type { DateKey, Profile } from '../../../../ui/accounts/types';
import { defaultSettings, type SettingsRecord } from '../../../../ui/appearance/settings';
import { ListeningStage } from '../../../../ui/audio/ListeningStage';
import { initialPlaybackState } from '../../../../ui/audio/types';
import { builtInChapterLoader } from '../../../../ui/content/builtIn';
import { createContentClient } from '../../../../ui/content/contentClient';
import type { ChapterRecord, VerseRecord } from '../../../../ui/content/types';
import { AdhkarView } from '../../../../ui/devotions/AdhkarView';
import { HomeView } from '../../../../ui/home/HomeView';
import { localDateKey } from '../../../../ui/home/homeModel';
import { directionFor } from '../../../../ui/i18n/direction';
import { makeDefaultPrayerConfig, makeDefaultReminders } from '../../../../ui/prayer/types';
import { SearchDialog } from '../../../../ui/search/SearchDialog';
import type { OfflineSurahMeta } from '../../../../ui/storage/types';
import chaptersEn from '../../../../ui/data/chapters-en.json';
import chaptersAr from '../../../../ui/data/chapters-ar.json';

const params = new URLSearchParams(location.search);
const lang = params.get('lang') === 'ar' ? 'ar' : 'en';
const view = params.get('view') ?? 'home';
const isOnline = params.get('offline') !== '1';
document.documentElement.lang = lang;
document.documentElement.dir = directionFor(lang);
const surahs = (lang === 'ar' ? chaptersAr : chaptersEn) as ChapterRecord[];
const log = (entry: unknown) => ((window as unknown as { harnessLog: unknown[] }).harnessLog ??= []).push(entry);

const chapter = (id: number) => surahs.find((c) => c.id === id)!;
const today = localDateKey(new Date()) as DateKey;
const profile: Profile = {
  id: 'prof-harness',
  name: 'Amina',
  avatarColor: 'oklch(0.46 0.125 168)',
  createdAt: '2026-01-01T00:00:00.000Z',
  lastRead: { chapterId: 18, verseNumber: 10, pageNumber: 294 },
  dailyGoalAyahs: 20,
  dailyGoalMinutes: 15,
  streakDays: 6,
  lastActiveDate: today,
  totalAyahsRead: 1284,
  totalMinutesListened: 317,
  totalTasbihCount: 2211,
  memorizedSurahs: [1, 112],
  bookmarks: [],
  notes: {},
  activityLog: { [today]: { date: today, ayahsRead: 14, minutesListened: 9, adhkarCompleted: 2 } },
  settings: { ...defaultSettings(), uiLanguage: lang },
  prayerConfig: makeDefaultPrayerConfig(),
  reminders: makeDefaultReminders(),
};
const saved = (chapterId: number, reciterId: number, reciterName: string): OfflineSurahMeta => ({
  key: `${reciterId}_${chapterId}`,
  reciterId,
  reciterName,
  chapterId,
  surahName: chapter(chapterId).name_simple,
  surahArabic: chapter(chapterId).name_arabic,
  versesCount: chapter(chapterId).verses_count,
  audioSizeBytes: 1,
  downloadedAt: '0',
});

const client = createContentClient({
  apiBase: params.get('api') ?? 'http://127.0.0.1:9/api/v4',
  getOfflineSurah: async () => null,
  getSavedChapterVerses: async () => null,
  getOfflineTextChapter: async () => null,
  loadBuiltInChapter: builtInChapterLoader(),
});

function Listening() {
  const [verses, setVerses] = useState<VerseRecord[]>([]);
  const [settings, setSettings] = useState<SettingsRecord>({ ...defaultSettings(), ambientSound: 'rain' });
  useEffect(() => {
    builtInChapterLoader()(2).then((v) => setVerses(v ?? []));
  }, []);
  const reciters = [
    { id: 7, name: 'Reciter A', style: { name: 'Murattal' } },
    { id: 97, name: 'Reciter B' },
  ];
  return (
    <ListeningStage
      uiLanguage={lang}
      surah={chapter(2)}
      verses={verses}
      reciters={reciters}
      settings={settings}
      playback={{ ...initialPlaybackState, chapterId: 2, isPlaying: true, activeVerseKey: '2:255', activeWordKey: '2:255:3' }}
      isOnline={isOnline}
      downloadedReciterIds={new Set([7])}
      player={{ stepVerse: (d) => log(['stepVerse', d]), playWordClip: (u) => log(['playWordClip', u]) }}
      onOpenSurahDrawer={() => log(['drawer'])}
      onSelectReciter={(id) => log(['reciter', id])}
      onChangeAmbient={(ambientSound) => setSettings((s) => ({ ...s, ambientSound }))}
      onChangeAmbientVolume={(ambientVolume) => setSettings((s) => ({ ...s, ambientVolume }))}
      onTogglePlaySurah={() => log(['toggle'])}
    />
  );
}

function Adhkar() {
  const [total, setTotal] = useState(profile.totalTasbihCount);
  return (
    <AdhkarView
      uiLanguage={lang}
      totalTasbihCount={total}
      onIncrementTasbih={(n) => setTotal((t) => t + n)}
      onCompleteZikr={() => log(['zikr'])}
    />
  );
}

function Harness() {
  switch (view) {
    case 'search':
      return (
        <SearchDialog
          uiLanguage={lang}
          open
          surahs={surahs}
          onClose={() => log(['close'])}
          onJumpToVerse={(c, v) => log(['jump', c, v ?? null])}
          searchVerses={client.searchVerses}
        />
      );
    case 'listen':
      return <Listening />;
    case 'adhkar':
      return <Adhkar />;
    default:
      return <Home />;
  }
}

/** Bookmarks whose snippets come from the built-in text, as the reader would store them. */
async function harnessBookmarks(): Promise<Profile['bookmarks']> {
  const load = builtInChapterLoader();
  const keys: [number, number][] = [
    [2, 255],
    [36, 58],
    [67, 1],
  ];
  return Promise.all(
    keys.map(async ([chapterId, verseNumber]) => {
      const verses = (await load(chapterId)) ?? [];
      return {
        verseKey: `${chapterId}:${verseNumber}`,
        chapterId,
        verseNumber,
        surahName: chapter(chapterId).name_simple,
        arabicSnippet: (verses[verseNumber - 1]?.text_uthmani ?? '').slice(0, 64),
        createdAt: '2026-03-01T00:00:00.000Z',
      };
    }),
  );
}

function Home() {
  const [bookmarks, setBookmarks] = useState<Profile['bookmarks'] | null>(null);
  useEffect(() => {
    harnessBookmarks().then(setBookmarks);
  }, []);
  if (!bookmarks) return null;
  return (
    <HomeView
      uiLanguage={lang}
      profile={{ ...profile, bookmarks }}
      surahs={surahs}
      isOnline={isOnline}
      offlineItems={[saved(2, 7, 'Reciter A'), saved(2, 97, 'Reciter B'), saved(36, 7, 'Reciter A')]}
      offlineTextIds={Array.from({ length: 114 }, (_, i) => i + 1)}
      onContinueReading={(c, v) => log(['continue', c, v])}
      onListenSurah={(c) => log(['listen', c])}
      onNavigateTab={(v) => log(['tab', v])}
    />
  );
}

render(
  <main style={{ maxWidth: '920px', margin: '0 auto', padding: '24px 20px 48px' }}>
    <Harness />
  </main>,
  document.getElementById('app')!,
);
