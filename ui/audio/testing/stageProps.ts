import { vi } from 'vitest';
import { defaultSettings } from '../../appearance/settings';
import type { ListeningStageProps } from '../ListeningStage';
import { initialPlaybackState } from '../types';

/** The stage's props with every callback a spy; `base` gives the chapter, its verses and the rest. */
export function stageProps(base: Pick<ListeningStageProps, 'surah' | 'verses'> & Partial<ListeningStageProps>): ListeningStageProps {
  return {
    uiLanguage: 'en',
    reciters: [],
    settings: defaultSettings(),
    playback: { ...initialPlaybackState, chapterId: base.surah?.id ?? 1 },
    isOnline: true,
    downloadedReciterIds: new Set(),
    player: { stepVerse: vi.fn(), playWordClip: vi.fn() },
    onOpenSurahDrawer: vi.fn(),
    onSelectReciter: vi.fn(),
    onChangeAmbient: vi.fn(),
    onChangeAmbientVolume: vi.fn(),
    onTogglePlaySurah: vi.fn(),
    onChangeSpeed: vi.fn(),
    onChangeVerseGap: vi.fn(),
    onPlayFromVerse: vi.fn(),
    onRepeatRange: vi.fn(),
    onClearRange: vi.fn(),
    ...base,
  };
}
