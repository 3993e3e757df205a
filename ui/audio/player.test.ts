import { expect, it, vi } from 'vitest';
import { recitationPlayer } from './player';

it('builds the page player on real media elements with the word-audio origin', () => {
  const audio = recitationPlayer.audio as unknown as HTMLAudioElement;
  expect(audio).toBeInstanceOf(HTMLAudioElement);
  expect(audio.preload).toBe('metadata');
  const word = recitationPlayer.wordAudio as unknown as HTMLAudioElement;
  vi.spyOn(word, 'play').mockResolvedValue(undefined);
  recitationPlayer.playWordClip('wbw/001_001_001.mp3');
  expect(word.src).toBe(`${__MIRAQ_ORIGINS__.wordAudioBase}/wbw/001_001_001.mp3`);
  expect(recitationPlayer.getSnapshot()).toMatchObject({ chapterId: 1, reciterId: 7, isPlaying: false });
});
