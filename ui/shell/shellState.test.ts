import { describe, expect, it } from 'vitest';
import type { OfflineSurahMeta } from '../storage/types';
import { isRecitationSaved, offlineAvailability, readableTextIds, reciterChoices } from './shellState';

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
