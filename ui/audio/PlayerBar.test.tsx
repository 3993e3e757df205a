import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import kahf from 'quran-json/dist/chapters/en/18.json';
import type { ChapterRecord } from '../content/types';
import { ar } from '../i18n/strings';
import { PlayerBar, type PlayerBarProps } from './PlayerBar';
import { initialPlaybackState, type PlaybackState } from './types';

afterEach(cleanup);

const chapter18: ChapterRecord = {
  id: 18,
  revelation_place: 'makkah',
  revelation_order: 69,
  bismillah_pre: true,
  name_simple: kahf.transliteration,
  name_complex: kahf.transliteration,
  name_arabic: kahf.name,
  verses_count: 110,
  pages: [293, 304],
  translated_name: { language_name: 'arabic', name: kahf.name },
};

const reciters = [
  { id: 7, name: 'Reciter A', style: { name: 'Murattal' } },
  { id: 3, name: 'Reciter B' },
];

function setup(overrides: Partial<PlayerBarProps> = {}, playback: Partial<PlaybackState> = {}) {
  const player = { stepVerse: vi.fn(), seekMs: vi.fn(), setRepeatAyahCount: vi.fn(), setSleepTimer: vi.fn() };
  const props: PlayerBarProps = {
    uiLanguage: 'en',
    surah: chapter18,
    reciters,
    settings: { selectedReciterId: 7, playbackSpeed: 1 },
    playback: { ...initialPlaybackState, ...playback },
    isOnline: true,
    downloadedReciterIds: new Set(),
    isOfflineDownloaded: false,
    isDownloadingOffline: false,
    player,
    onTogglePlaySurah: vi.fn(),
    onSelectReciter: vi.fn(),
    onDownloadOffline: vi.fn(),
    onChangeSpeed: vi.fn(),
    ...overrides,
  };
  const view = render(<PlayerBar {...props} />);
  return { props, player, view, rerender: (next: Partial<PlayerBarProps>) => view.rerender(<PlayerBar {...props} {...next} />) };
}

const scrubber = () => screen.getByLabelText('Audio position') as HTMLInputElement;
const clocks = () => [...document.querySelectorAll('.player-bar-clock')].map((e) => e.textContent);

describe('PlayerBar', () => {
  it('shows 00:00 on both sides and a range of 1 before any playback', () => {
    setup({ surah: null });
    expect(clocks()).toEqual(['00:00', '00:00']);
    expect(scrubber().max).toBe('1');
    expect(document.querySelector('.player-bar-title')?.textContent).toBe('Mirāq');
    expect(screen.getByRole('contentinfo', { name: 'Recitation player' })).toBeTruthy();
  });

  it('names the open chapter with the verse key of the one playing', () => {
    setup({}, { chapterId: 36, activeVerseKey: '36:5', isPlaying: true, currentTimeMs: 61_000, durationMs: 65 * 60_000 });
    expect(document.querySelector('.player-bar-title')?.textContent).toBe(`18. ${kahf.transliteration} (36:5)`);
    expect(clocks()).toEqual(['01:01', '65:00']);
    expect(scrubber().max).toBe(String(65 * 60_000));
    expect(screen.getByRole('button', { name: 'Pause' })).toBeTruthy();
  });

  it('seeks on every input of the scrubber and steps verses with the buttons', () => {
    const { player, props } = setup({}, { durationMs: 70_000 });
    const input = scrubber();
    input.value = '1234';
    fireEvent.input(input);
    input.value = '5000';
    fireEvent.input(input);
    expect(player.seekMs.mock.calls).toEqual([[1234], [5000]]);
    fireEvent.click(screen.getByRole('button', { name: 'Previous verse' }));
    fireEvent.click(screen.getByRole('button', { name: 'Next verse' }));
    expect(player.stepVerse.mock.calls).toEqual([[-1], [1]]);
    fireEvent.click(screen.getByRole('button', { name: 'Play surah' }));
    expect(props.onTogglePlaySurah).toHaveBeenCalledTimes(1);
  });

  it('cycles the repetition through the player', () => {
    const { player, rerender } = setup();
    const labels: string[] = [];
    let count = 1;
    for (let i = 0; i < 5; i++) {
      const button = screen.getByRole('button', { name: 'Repeat' });
      labels.push(`${button.getAttribute('aria-pressed')}:${button.textContent}`);
      fireEvent.click(button);
      count = player.setRepeatAyahCount.mock.calls.at(-1)![0];
      rerender({ playback: { ...initialPlaybackState, repeatAyahCount: count } });
    }
    expect(labels).toEqual(['false:', 'true:2×', 'true:3×', 'true:5×', 'true:∞']);
    expect(count).toBe(1);
  });

  it('lets offline users choose only reciters saved for this chapter', () => {
    const { props } = setup({ isOnline: false, downloadedReciterIds: new Set([3]) });
    fireEvent.click(screen.getByRole('combobox', { name: 'Reciter' }));
    const a = screen.getByRole('option', { name: /Reciter A/ });
    expect(a.textContent).toContain('Not saved offline');
    fireEvent.click(a);
    expect(props.onSelectReciter).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('option', { name: /Reciter B/ }));
    expect(props.onSelectReciter).toHaveBeenCalledWith(3);
  });

  it('shows the profile speed and changes it', () => {
    const { props } = setup({ settings: { selectedReciterId: 7, playbackSpeed: 0.75 } });
    const trigger = screen.getByRole('combobox', { name: 'Recitation speed' });
    expect(trigger.textContent).toBe('0.75×');
    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole('option', { name: '2×' }));
    expect(props.onChangeSpeed).toHaveBeenCalledWith(2);
  });

  it('shows the running sleep countdown and cancels it with Off', () => {
    const { player, rerender } = setup({}, { sleepRemainingSec: 600 });
    const trigger = () => screen.getByRole('combobox', { name: 'Sleep timer' });
    expect(trigger().textContent).toBe('10m timer');
    rerender({ playback: { ...initialPlaybackState, sleepRemainingSec: 421 } });
    expect(trigger().textContent).toBe('8m left');
    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole('option', { name: 'Sleep timer: Off' }));
    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole('option', { name: '20m timer' }));
    expect(player.setSleepTimer.mock.calls).toEqual([[null], [20]]);
  });

  it.each([
    { downloading: true, downloaded: true, label: 'Saving...', pressed: 'false', disabled: true },
    { downloading: false, downloaded: true, label: 'Saved offline', pressed: 'true', disabled: false },
    { downloading: false, downloaded: false, label: 'Save offline', pressed: 'false', disabled: false },
  ])('labels the save button $label', ({ downloading, downloaded, label, pressed, disabled }) => {
    const { props } = setup({ isDownloadingOffline: downloading, isOfflineDownloaded: downloaded });
    const button = screen.getByRole('button', { name: label }) as HTMLButtonElement;
    expect(button.title).toBe(label);
    expect(button.getAttribute('aria-pressed')).toBe(pressed);
    expect(button.disabled).toBe(disabled);
    fireEvent.click(button);
    expect(props.onDownloadOffline).toHaveBeenCalledTimes(disabled ? 0 : 1);
  });

  it('speaks Arabic with the translated chapter name', () => {
    setup({ uiLanguage: 'ar' }, { activeVerseKey: '18:10' });
    expect(document.querySelector('.player-bar-title')?.textContent).toBe(`18. ${kahf.name} (18:10)`);
    expect(screen.getByRole('button', { name: ar.playSurah })).toBeTruthy();
    expect(screen.getByRole('combobox', { name: ar.sleepTimer }).textContent).toBe(`${ar.sleepTimer}: ${ar.off}`);
  });
});
