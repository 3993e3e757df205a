import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultSettings } from '../appearance/settings';
import type { VerseRecord } from '../content/types';
import { fixtureChapter, fixtureVerses } from '../search/chapterFixture.testutil';
import { en } from '../i18n/strings';
import { firstLetterHint } from '../reader/memorize/reveal';
import { createRevealStore } from '../reader/memorize/revealStore';
import { ListeningStage, type ListeningStageProps } from './ListeningStage';
import { stageProps } from './testing/stageProps';
import { initialPlaybackState, type PlaybackState } from './types';

const verses = fixtureVerses(2, 112);
const reciters = [
  { id: 7, name: 'Reciter Seven', style: { name: 'Murattal' } },
  { id: 97, name: 'Reciter Ninety-Seven' },
];

function renderStage(overrides: Partial<ListeningStageProps> = {}) {
  const player = { stepVerse: vi.fn(), playWordClip: vi.fn() };
  const props = stageProps({ surah: fixtureChapter(2), verses: verses[2], reciters, player, ...overrides });
  const view = render(<ListeningStage {...props} />);
  const update = (changes: Partial<ListeningStageProps>) => {
    Object.assign(props, changes);
    view.rerender(<ListeningStage {...props} />);
  };
  const playing = (patch: Partial<PlaybackState>) => update({ playback: { ...props.playback, ...patch } });
  const focus = () => view.container.querySelector<HTMLElement>('.stage-focus');
  const hint = () => screen.queryByTestId('next-verse');
  const heroKey = () => view.container.querySelector('.stage-verse-key')!.textContent;
  return { ...view, props, player, update, playing, focus, hint, heroKey };
}

const verse = (key: string): VerseRecord => {
  const [chapter, number] = key.split(':').map(Number);
  return verses[chapter][number - 1];
};

afterEach(cleanup);

describe('ListeningStage shown verse', () => {
  it('shows the active verse 2:255 with 2:256 as the next-verse hint', () => {
    const stage = renderStage({ playback: { ...initialPlaybackState, chapterId: 2, isPlaying: true, activeVerseKey: '2:255' } });
    expect(stage.heroKey()).toBe('2:255');
    expect(stage.focus()!.dataset.verseKey).toBe('2:255');
    expect(stage.hint()!.textContent).toBe(`2:256${verse('2:256').text_uthmani}`);
  });

  it('shows no hint on the last verse of the chapter', () => {
    const stage = renderStage({ playback: { ...initialPlaybackState, chapterId: 2, activeVerseKey: '2:286' } });
    expect(stage.focus()!.dataset.verseKey).toBe('2:286');
    expect(stage.hint()).toBeNull();
  });

  it('keeps the last active verse while paused', () => {
    const stage = renderStage();
    stage.playing({ isPlaying: true, activeVerseKey: '2:255' });
    stage.playing({ isPlaying: false, activeVerseKey: null, activeWordKey: null });
    expect(stage.heroKey()).toBe('2:255');
  });

  it('after a chapter switch shows the new first verse until its recitation marks another', () => {
    const stage = renderStage();
    stage.playing({ isPlaying: true, activeVerseKey: '2:255' });
    // Chapter 2 still plays while chapter 112 is opened.
    stage.update({ surah: fixtureChapter(112), verses: verses[112] });
    expect(stage.heroKey()).toBe('112:1');
    expect(stage.hint()!.textContent!.startsWith('112:2')).toBe(true);
    stage.playing({ chapterId: 112, activeVerseKey: '112:3' });
    expect(stage.heroKey()).toBe('112:3');
    stage.playing({ isPlaying: false, activeVerseKey: null });
    expect(stage.heroKey()).toBe('112:3');
  });

  it('without verses asks for a chapter, keying the hero by the chapter or 1:1', () => {
    const stage = renderStage({ verses: [] });
    expect(stage.focus()).toBeNull();
    expect(screen.getByText('Select a surah to begin listening.')).toBeTruthy();
    expect(stage.heroKey()).toBe('2:1');
    stage.update({ surah: null });
    expect(stage.heroKey()).toBe('1:1');
    expect(screen.getByRole('button', { name: 'Listening' })).toBeTruthy();
  });
});

describe('ListeningStage verse focus', () => {
  it('marks the active word from the state and plays a word clip on click', () => {
    const withClips = verses[112].map((v) => ({ ...v, words: v.words.map((w) => ({ ...w, audio_url: `wbw/${w.id}.mp3` })) }));
    const stage = renderStage({
      surah: fixtureChapter(112),
      verses: withClips,
      playback: { ...initialPlaybackState, chapterId: 112, activeVerseKey: '112:1', activeWordKey: '112:1:2' },
    });
    const words = [...stage.container.querySelectorAll<HTMLElement>('.stage-word')];
    const expected = verse('112:1').words.filter((w) => w.char_type_name !== 'end');
    expect(words.map((w) => w.textContent)).toEqual(expected.map((w) => `${w.text_uthmani} `));
    expect(words.filter((w) => w.dataset.activeWord === 'true').map((w) => w.dataset.wordKey)).toEqual(['112:1:2']);
    fireEvent.click(words[0]);
    expect(stage.player.playWordClip).toHaveBeenCalledWith(`wbw/${expected[0].id}.mp3`);
  });

  it('uses the IndoPak text when that script is chosen', () => {
    const stage = renderStage({ settings: { ...defaultSettings(), arabicScript: 'indopak' } });
    const first = stage.container.querySelector('.stage-word')!.textContent!.trim();
    const word = verse('2:1').words[0];
    expect(first).toBe(word.text_indopak || word.text_uthmani);
  });

  it('joins the first translation’s text segments and leaves footnote labels out', () => {
    const annotated = {
      ...verse('2:1'),
      translations: [{ id: 1, resource_id: 20, text: 'Alif, Lam, Meem.<sup foot_note="7">1</sup> More' }],
    };
    const stage = renderStage({ verses: [annotated] });
    expect(stage.container.querySelector('.stage-translation')!.textContent).toBe('Alif, Lam, Meem. More');
    stage.update({ verses: [{ ...annotated, translations: [] }] });
    expect(stage.container.querySelector('.stage-translation')).toBeNull();
  });
});

describe('ListeningStage controls', () => {
  it('steps verses through the player and plays or pauses through the shell', () => {
    const stage = renderStage();
    fireEvent.click(screen.getByRole('button', { name: 'Previous verse' }));
    fireEvent.click(screen.getByRole('button', { name: 'Next verse' }));
    fireEvent.click(screen.getByRole('button', { name: 'Play surah' }));
    expect(stage.player.stepVerse.mock.calls).toEqual([[-1], [1]]);
    expect(stage.props.onTogglePlaySurah).toHaveBeenCalledTimes(1);
    stage.playing({ isPlaying: true });
    expect(screen.getByRole('button', { name: 'Pause' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: `2. ${fixtureChapter(2).name_simple}` }));
    expect(stage.props.onOpenSurahDrawer).toHaveBeenCalledTimes(1);
  });

  it('offline, offers only reciters saved for this chapter', () => {
    const stage = renderStage({ isOnline: false, downloadedReciterIds: new Set([7]) });
    fireEvent.click(screen.getByRole('combobox', { name: 'Reciter' }));
    const options = screen.getAllByRole('option');
    expect(options.map((o) => [o.textContent, o.getAttribute('aria-disabled')])).toEqual([
      ['Reciter SevenMurattal', null],
      ['Reciter Ninety-SevenNot saved offline', 'true'],
    ]);
    fireEvent.click(options[1]);
    expect(stage.props.onSelectReciter).not.toHaveBeenCalled();
  });

  it('reports the ambient volume on every input and the chosen preset', () => {
    const stage = renderStage({ settings: { ...defaultSettings(), ambientSound: 'wind' } });
    const slider = screen.getByRole('slider', { name: 'Ambient volume' }) as HTMLInputElement;
    expect([slider.min, slider.max, slider.step]).toEqual(['0', '1', '0.05']);
    fireEvent.input(slider, { target: { value: '0.3' } });
    expect(stage.props.onChangeAmbientVolume).toHaveBeenCalledWith(0.3);
    const presets = [...stage.container.querySelectorAll<HTMLButtonElement>('.stage-preset')];
    expect(presets.map((b) => [b.textContent, b.getAttribute('aria-pressed')])).toEqual([
      ['Silence', 'false'],
      ['Soft Rain', 'false'],
      ['Desert Breeze', 'true'],
      ['Night Stillness', 'false'],
    ]);
    fireEvent.click(presets[1]);
    expect(stage.props.onChangeAmbient).toHaveBeenCalledWith('rain');
  });

  it('names the presets in the Arabic interface', () => {
    const stage = renderStage({ uiLanguage: 'ar' });
    const presets = [...stage.container.querySelectorAll<HTMLButtonElement>('.stage-preset')];
    expect(presets.map((b) => b.textContent)).toEqual(['هدوء تام', 'مطر خفيف', 'نسيم هادئ', 'سكون الليل']);
  });
});

describe('ListeningStage speed, play-from and range pickers', () => {
  const choose = (picker: string, option: string) => {
    fireEvent.click(screen.getByRole('combobox', { name: picker }));
    fireEvent.click(screen.getByRole('option', { name: option }));
  };

  it('plays from the verse picked, which starts at the shown verse', () => {
    const stage = renderStage({ playback: { ...initialPlaybackState, chapterId: 2, activeVerseKey: '2:10' } });
    fireEvent.click(screen.getByRole('button', { name: 'Play from 2:10' }));
    choose('Play from', '2:255');
    fireEvent.click(screen.getByRole('button', { name: 'Play from 2:255' }));
    expect(stage.props.onPlayFromVerse).toHaveBeenNthCalledWith(1, '2:10');
    expect(stage.props.onPlayFromVerse).toHaveBeenNthCalledWith(2, '2:255');
  });

  it('changes the speed through the profile', () => {
    const stage = renderStage();
    choose('Recitation speed', '1.5×');
    expect(stage.props.onChangeSpeed).toHaveBeenCalledWith(1.5);
  });

  it('repeats a range in reading order with its rounds, and stops a running one', () => {
    const stage = renderStage({ playback: { ...initialPlaybackState, chapterId: 2, activeVerseKey: '2:5' } });
    choose('From', '2:7');
    choose('To', '2:3');
    choose('Times', 'Without end');
    fireEvent.click(screen.getByRole('button', { name: 'Repeat these verses' }));
    expect(stage.props.onRepeatRange).toHaveBeenCalledWith(3, 7, 0);
    stage.playing({ rangeStartVerse: 3, rangeEndVerse: 7 });
    fireEvent.click(screen.getByRole('button', { name: /Stop repeating/ }));
    expect(stage.props.onClearRange).toHaveBeenCalled();
  });
});

describe('ListeningStage range from a verse', () => {
  it('starts the range at the verse of "Repeat from here", and ignores one of another chapter', () => {
    const stage = renderStage({ rangeDraft: { verseKey: '2:40' } });
    expect(screen.getByRole('combobox', { name: 'From' }).textContent).toBe('2:40');
    expect(screen.getByRole('combobox', { name: 'To' }).textContent).toBe('2:42');
    stage.update({ rangeDraft: { verseKey: '3:5' } });
    expect(screen.getByRole('combobox', { name: 'From' }).textContent).toBe('2:1');
  });
});

describe('ListeningStage memorization mode', () => {
  const memorizing = (overrides: Partial<ListeningStageProps> = {}, hints = false) =>
    renderStage({
      settings: { ...defaultSettings(), memorize: true, memorizeHints: hints },
      revealStore: createRevealStore(),
      memorizedAyahs: ['2:1'],
      onChangeMemorize: vi.fn(),
      onListenThenReveal: vi.fn(),
      onRecited: vi.fn(),
      onToggleMemorizedAyah: vi.fn(),
      ...overrides,
    });
  const stageWords = (container: Element) => [...container.querySelectorAll<HTMLElement>('.stage-word')];
  const hidden = (container: Element) => stageWords(container).filter((w) => w.querySelector('.hifz-veil')).length;

  it('is offered but off by default, and then shows the verse as before', () => {
    const plain = renderStage();
    const before = plain.focus()?.innerHTML;
    cleanup();
    const offered = renderStage({ onChangeMemorize: vi.fn(), revealStore: createRevealStore() });
    expect(offered.focus()?.innerHTML).toBe(before);
    fireEvent.click(offered.container.querySelector('[data-toggle="memorize"]')!);
    expect(offered.props.onChangeMemorize).toHaveBeenCalledWith({ memorize: true });
  });

  it('hides the verse and the next verse, and reveals word by word with the buttons and both arrows', () => {
    const stage = memorizing({ playback: { ...initialPlaybackState, chapterId: 2, activeVerseKey: '2:2' } });
    const { container } = stage;
    const total = stageWords(container).length;
    expect(total).toBeGreaterThan(3);
    expect(hidden(container)).toBe(total);
    expect(stage.hint()?.querySelector('.stage-next-text [aria-hidden="true"] .hifz-ink')).not.toBeNull();
    fireEvent.click(screen.getByRole('button', { name: en.revealWord }));
    expect(stageWords(container)[0].querySelector('.hifz-veil')).toBeNull();
    const line = container.querySelector<HTMLElement>('.stage-arabic')!;
    fireEvent.keyDown(line, { key: 'ArrowLeft' });
    expect(hidden(container)).toBe(total - 2);
    fireEvent.keyDown(line, { key: 'ArrowRight' });
    expect(hidden(container)).toBe(total - 1);
    // A click on a hidden word plays nothing: it shows the next word.
    fireEvent.click(stageWords(container)[total - 1]);
    expect(stage.player.playWordClip).not.toHaveBeenCalled();
    expect(hidden(container)).toBe(total - 2);
    fireEvent.click(screen.getByRole('button', { name: en.revealVerse }));
    expect(hidden(container)).toBe(0);
  });

  it('listens, asks for the recitation once playback has stopped, and reports the verse recited', () => {
    const stage = memorizing();
    fireEvent.click(screen.getByRole('button', { name: en.listenThenReveal }));
    expect(stage.props.onListenThenReveal).toHaveBeenCalledWith('2:1');
    expect(screen.getByRole('status').textContent).toBe(en.reciteThenReveal);
    stage.playing({ isPlaying: true, activeVerseKey: '2:1' });
    expect(screen.getByRole('status').textContent).toBe('');
    stage.playing({ isPlaying: false });
    fireEvent.click(screen.getByRole('button', { name: en.revealVerse }));
    expect(stage.props.onRecited).toHaveBeenCalledWith('2:1');
  });

  it('marks the verse as memorized and gives first-letter hints when asked', () => {
    const stage = memorizing({}, true);
    const mark = screen.getByRole('button', { name: en.markMemorized });
    expect(mark.getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(mark);
    expect(stage.props.onToggleMemorizedAyah).toHaveBeenCalledWith('2:1');
    const firstWord = verse('2:1').words[0].text_uthmani ?? '';
    expect(stageWords(stage.container)[0].querySelector('.hifz-hint')?.textContent).toBe(firstLetterHint(firstWord));
  });
});
