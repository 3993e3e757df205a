import { afterEach, describe, expect, it, vi } from 'vitest';
import { browserPlayerDeps } from './browserPlayerDeps';
import { recitationPlayer } from './player';

const noOfflineAudio = async () => null;

describe('the player in a real page', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('plays a word clip on its own element, leaving the recitation where it was', () => {
    const audio = recitationPlayer.audio as unknown as HTMLAudioElement;
    const word = recitationPlayer.wordAudio as unknown as HTMLAudioElement;
    expect(word).not.toBe(audio);
    audio.src = 'http://127.0.0.1:9/recitation.mp3';
    vi.spyOn(word, 'play').mockResolvedValue(undefined);
    recitationPlayer.playWordClip('wbw/001_001_001.mp3');
    expect(new URL(word.src).pathname.endsWith('/wbw/001_001_001.mp3')).toBe(true);
    expect(audio.src).toBe('http://127.0.0.1:9/recitation.mp3');
  });

  it('reads the connection and the visibility from the page at each call', () => {
    const deps = browserPlayerDeps(noOfflineAudio, '');
    const onLine = vi.spyOn(navigator, 'onLine', 'get');
    const visibility = vi.spyOn(document, 'visibilityState', 'get');
    const seen = ([true, false] as const).map((online) => {
      onLine.mockReturnValue(online);
      visibility.mockReturnValue(online ? 'visible' : 'hidden');
      return [deps.isOffline(), deps.isDocumentHidden()];
    });
    expect(seen).toEqual([
      [false, false],
      [true, true],
    ]);
  });

  it('answers no storage, instead of throwing, where the page may not use local storage', () => {
    const deps = browserPlayerDeps(noOfflineAudio, '');
    expect(deps.storage()).toBe(localStorage);
    const own = Object.getOwnPropertyDescriptor(globalThis, 'localStorage')!;
    Object.defineProperty(globalThis, 'localStorage', {
      configurable: true,
      get() {
        throw new DOMException('denied', 'SecurityError');
      },
    });
    try {
      expect(deps.storage()).toBeNull();
    } finally {
      Object.defineProperty(globalThis, 'localStorage', own);
    }
  });
});
