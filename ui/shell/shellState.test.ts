import { describe, expect, it } from 'vitest';
import type { ChapterAudio, VerseRecord } from '../content/types';
import type { OfflineSurahMeta } from '../storage/types';
import {
  chapterLoadReducer,
  initialChapterLoad,
  initialShellState,
  isRecitationSaved,
  offlineAvailability,
  readableTextIds,
  reciterChoices,
  shellReducer,
  type ChapterLoadEvent,
  type LoadedChapter,
  type ShellEvent,
  type ShellState,
} from './shellState';

const saved = (reciterId: number, chapterId: number, reciterName = ''): OfflineSurahMeta => ({
  key: `${reciterId}_${chapterId}`,
  reciterId,
  reciterName,
  chapterId,
  surahName: '',
  surahArabic: '',
  versesCount: 1,
  audioSizeBytes: 1,
  downloadedAt: '0',
});

describe('shell rules', () => {
  it('offers the catalogue, else the saved reciters and the selected one', () => {
    const catalogue = [{ id: 2, name: 'From the service' }];
    expect(reciterChoices(catalogue, [saved(97, 1, 'Saved')], 7)).toEqual(catalogue);
    expect(reciterChoices([], [saved(97, 1, 'Saved'), saved(97, 2, 'Saved'), saved(5, 1)], 7)).toEqual([
      { id: 97, name: 'Saved' },
      { id: 5, name: 'Reciter 5' },
      { id: 7, name: 'Reciter 7' },
    ]);
    expect(reciterChoices([], [saved(7, 1, 'Seven')], 7)).toEqual([{ id: 7, name: 'Seven' }]);
  });

  it('counts every chapter readable unless the saved text list is complete', () => {
    expect(readableTextIds(null)).toHaveLength(114);
    expect(readableTextIds([3])).toHaveLength(114);
    const all = Array.from({ length: 114 }, (_, i) => 114 - i);
    expect(readableTextIds(all)).toBe(all);
  });

  it('tells saved audio for the reciter from saved audio of another', () => {
    const items = [saved(97, 2)];
    expect(offlineAvailability(2, 7, [], items)).toEqual({
      hasText: false,
      hasAudioForReciter: false,
      hasAnyAudio: true,
      isSavedForReader: true,
    });
    expect(offlineAvailability(2, undefined, [2], [saved(7, 2)]).hasAudioForReciter).toBe(true);
  });

  it('shows a recitation as saved only when its audio is, the built-in text aside', () => {
    const textOnly = offlineAvailability(2, 7, [2], []);
    expect(isRecitationSaved(textOnly, true)).toBe(false);
    const otherReciter = offlineAvailability(2, 7, [2], [saved(97, 2)]);
    expect(isRecitationSaved(otherReciter, true)).toBe(false);
    expect(isRecitationSaved(otherReciter, false)).toBe(true);
    expect(isRecitationSaved(offlineAvailability(2, 7, [], [saved(7, 2)]), true)).toBe(true);
  });
});

describe('shell events', () => {
  const at = (over: Partial<ShellState>): ShellState => ({ ...initialShellState, ...over });
  const settingsOpen = at({ dialogs: { surahDrawer: false, search: false, settings: true } });

  it.each<[string, ShellState, ShellEvent, Partial<ShellState>]>([
    ['a jump shows the chapter in the reader', at({ view: 'home' }), { type: 'jumped', chapterId: 36 }, { view: 'quran', chapterId: 36 }],
    ['opening a chapter keeps the view', at({ view: 'listen' }), { type: 'chapterOpened', chapterId: 2 }, { view: 'listen', chapterId: 2 }],
    [
      'repeat from here opens the stage with its range',
      at({ view: 'quran' }),
      { type: 'rangeDrafted', verseKey: '2:255' },
      { view: 'listen', rangeDraft: { verseKey: '2:255' } },
    ],
    [
      'search opens over the settings and leaves them open',
      settingsOpen,
      { type: 'dialogSet', dialog: 'search', open: true },
      { dialogs: { surahDrawer: false, search: true, settings: true } },
    ],
    [
      'closing one dialog closes only that one',
      at({ dialogs: { surahDrawer: true, search: true, settings: false } }),
      { type: 'dialogSet', dialog: 'surahDrawer', open: false },
      { dialogs: { surahDrawer: false, search: true, settings: false } },
    ],
    [
      'a saved bundle replaces its key and keeps chapter order',
      at({ offlineItems: [saved(7, 1), saved(7, 9, 'old')] }),
      { type: 'offlineSaved', meta: saved(7, 9, 'new') },
      { offlineItems: [saved(7, 1), saved(7, 9, 'new')] },
    ],
    [
      'a bundle of another chapter goes in its place',
      at({ offlineItems: [saved(7, 1), saved(7, 9)] }),
      { type: 'offlineSaved', meta: saved(97, 4) },
      { offlineItems: [saved(7, 1), saved(97, 4), saved(7, 9)] },
    ],
    [
      'a failed text listing still reads every chapter',
      at({ offlineTextIds: [] }),
      { type: 'offlineTextListed', ids: null },
      { offlineTextIds: readableTextIds(null) },
    ],
    [
      'the end of a download clears its progress',
      at({ offlineProgress: { current: 3, total: 3, label: 'x' } }),
      { type: 'downloadProgress', progress: null },
      { offlineProgress: null },
    ],
  ])('%s', (_name, state, event, expected) => {
    const next = shellReducer(state, event);
    expect(next).toMatchObject(expected);
    expect(state).not.toBe(next);
  });

  it('answers the same state for an event that changes nothing, so nothing redraws', () => {
    const events: ShellEvent[] = [
      { type: 'navigated', view: 'home' },
      { type: 'chapterOpened', chapterId: 1 },
      { type: 'dialogSet', dialog: 'search', open: false },
    ];
    for (const event of events) expect(shellReducer(initialShellState, event)).toBe(initialShellState);
  });
});

describe('chapter load events', () => {
  const verses = [{ verse_key: '1:1' }] as VerseRecord[];
  const audio: ChapterAudio = { audio_url: 'a.mp3', file_size: 1 };
  const run = (events: ChapterLoadEvent[], from: LoadedChapter = initialChapterLoad) => events.reduce(chapterLoadReducer, from);

  it.each<[string, ChapterLoadEvent[], Partial<LoadedChapter>]>([
    ['starts loading', [], { loading: true, verses: [], error: null }],
    ['the loaded verses end the loading', [{ type: 'versesLoaded', verses }], { loading: false, verses }],
    [
      'a reload keeps the old verses on screen until the new arrive',
      [{ type: 'versesLoaded', verses }, { type: 'versesRequested' }],
      { loading: true, verses },
    ],
    [
      'a failure keeps the verses and shows the error',
      [{ type: 'versesLoaded', verses }, { type: 'versesRequested' }, { type: 'versesFailed', error: 'no' }],
      { loading: false, verses, error: 'no' },
    ],
    [
      'the next load clears the error',
      [{ type: 'versesFailed', error: 'no' }, { type: 'versesRequested' }],
      { loading: true, error: null },
    ],
    ['another audio load drops the held record', [{ type: 'audioLoaded', audio }, { type: 'audioRequested' }], { chapterAudio: null }],
    [
      'the verses load leaves the audio record alone',
      [{ type: 'audioLoaded', audio }, { type: 'versesRequested' }, { type: 'versesLoaded', verses }],
      { chapterAudio: audio },
    ],
  ])('%s', (_name, events, expected) => {
    expect(run(events)).toMatchObject(expected);
  });
});
