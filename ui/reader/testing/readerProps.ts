import { vi } from 'vitest';
import { defaultSettings, type SettingsRecord } from '../../appearance/settings';
import type { VerseRecord } from '../../content/types';
import { fixtureChapter, fixtureVerses } from '../../search/chapterFixture.testutil';
import type { ReaderViewProps } from '../ReaderView';

const versesCache = new Map<number, VerseRecord[]>();

/** The built-in verses of a chapter (cached; treat as read-only). */
export function builtInVerses(chapterId: number): VerseRecord[] {
  let verses = versesCache.get(chapterId);
  if (!verses) {
    verses = fixtureVerses(chapterId)[chapterId];
    versesCache.set(chapterId, verses);
  }
  return verses;
}

/** Props of a reader showing a built-in chapter, every callback a spy. */
export function readerProps(
  chapterId: number,
  overrides: Partial<ReaderViewProps> = {},
  settings: Partial<SettingsRecord> = {},
): ReaderViewProps {
  return {
    uiLanguage: 'en',
    surah: fixtureChapter(chapterId),
    verses: builtInVerses(chapterId),
    loading: false,
    error: null,
    settings: { ...defaultSettings(), ...settings },
    activeVerseKey: null,
    bookmarks: [],
    notes: {},
    isPlayingCurrentChapter: false,
    isOfflineDownloaded: false,
    isDownloadingOffline: false,
    onChangeMode: vi.fn(),
    onOpenSurahDrawer: vi.fn(),
    onTogglePlaySurah: vi.fn(),
    onPlayFromVerse: vi.fn(),
    onRepeatFromVerse: vi.fn(),
    onDownloadOffline: vi.fn(),
    onToggleBookmark: vi.fn(),
    onOpenTafsir: vi.fn(),
    onNavigateSurah: vi.fn(),
    onToast: vi.fn(),
    player: { registerVerseNode: vi.fn(), registerWordNode: vi.fn(), playWordClip: vi.fn() },
    loadFootnote: vi.fn(() => Promise.resolve('')),
    pageFonts: { ensurePageFont: () => Promise.resolve(false), isPageFontLoaded: () => false },
    clipboard: { writeText: vi.fn(() => Promise.resolve()) },
    ...overrides,
  };
}
