import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RecitationPlayer } from './RecitationPlayer';
import { chapterAudio, fakeWorld, flush, positionMs, type FakeWorld } from './testing/FakeMedia';

let world: FakeWorld;
let player: RecitationPlayer;
let minutes: number;

beforeEach(() => {
  vi.useFakeTimers();
  world = fakeWorld();
  player = new RecitationPlayer(world.deps);
  minutes = 0;
  player.setCallbacks({ onMinuteListened: () => (minutes += 1) });
});

afterEach(() => {
  vi.useRealTimers();
});

const audio = () => world.media[0];

/** Chapter 2 with `verses` verses of 10 s, loaded from the network with its metadata known. */
async function load(verses: number) {
  await player.loadChapter(2, 7, chapterAudio(2, verses), 'Al-Baqarah', 'Reciter A');
  audio().metadata(verses * 10_000);
  await flush();
}

/**
 * Plays on in 20 ms steps until playback stops or `limitMs` pass, and answers the verses marked
 * in order: a new entry whenever the mark moves or the position goes back to hear a verse again.
 */
async function heardVerses(limitMs: number): Promise<number[]> {
  const heard: number[] = [];
  let last = -1;
  for (let t = 0; t < limitMs && !audio().paused; t += 20) {
    audio().advance(20);
    await flush();
    const at = positionMs(audio());
    const n = Number(player.getSnapshot().activeVerseKey?.split(':')[1]);
    if (heard.length === 0 || n !== heard[heard.length - 1] || at < last - 1000) heard.push(n);
    last = at;
  }
  return heard;
}

describe('playback speed', () => {
  it('sets the rate with pitch kept, keeps it across loads, and plays anything outside 0.5–2 at 1', async () => {
    player.setPlaybackRate(1.5);
    await load(3);
    expect(audio()).toMatchObject({ playbackRate: 1.5, defaultPlaybackRate: 1.5, preservesPitch: true });
    expect(player.getSnapshot().playbackRate).toBe(1.5);
    for (const wrong of [0, 0.25, 3, Number.NaN, Number.POSITIVE_INFINITY]) {
      player.setPlaybackRate(wrong);
      expect(audio().playbackRate).toBe(1);
    }
  });

  it('loads at the reciter pace when no speed was chosen', async () => {
    await load(3);
    expect(audio()).toMatchObject({ playbackRate: 1, defaultPlaybackRate: 1 });
  });

  it.each([0.5, 1.5, 2])('at %s× marks each verse within 150 ms of its start in media time', async (rate) => {
    player.setPlaybackRate(rate);
    await load(4);
    const verses: HTMLElement[] = [];
    for (let n = 1; n <= 4; n++) {
      const el = document.createElement('div');
      player.registerVerseNode(`2:${n}`, el);
      verses.push(el);
    }
    await player.togglePlay();
    const lateness: number[] = [];
    for (let n = 2; n <= 4; n++) {
      const start = (n - 1) * 10_000;
      while (verses[n - 1].dataset.activeVerse !== 'true') audio().advance(11);
      lateness.push(positionMs(audio()) - start);
    }
    for (const late of lateness) expect(late).toBeLessThan(150);
  });

  it.each([0.5, 2])('counts listened minutes in real time at %s×', async (rate) => {
    player.setPlaybackRate(rate);
    await load(30);
    await player.togglePlay();
    audio().advance(60_000);
    expect(minutes).toBe(1);
  });
});

describe('range repeat', () => {
  it('plays 1,2,3 twice and stops with the mark on the last verse of the range', async () => {
    await load(5);
    player.setRangeLoop(1, 3, 2);
    await player.seekToVerseNumber(1, true);
    expect(await heardVerses(120_000)).toEqual([1, 2, 3, 1, 2, 3]);
    expect(player.getSnapshot()).toMatchObject({ isPlaying: false, activeVerseKey: '2:3' });
    // Stopped in the range's last verse, whatever the engine reports after the pause.
    expect(positionMs(audio())).toBe(29_999);
    audio().emit('timeupdate');
    expect(player.getSnapshot().activeVerseKey).toBe('2:3');
  });

  it('hears every verse of the range as often as the repeat count says, the last one too', async () => {
    await load(5);
    player.setRepeatAyahCount(2);
    player.setRangeLoop(2, 3, 1);
    await player.seekToVerseNumber(2, true);
    expect(await heardVerses(120_000)).toEqual([2, 2, 3, 3]);
    expect(player.getSnapshot().isPlaying).toBe(false);
  });

  it('at the end of the file repeats the last verse, then starts the next round', async () => {
    await load(3);
    player.setRepeatAyahCount(2);
    player.setRangeLoop(2, 3, 2);
    await player.seekToVerseNumber(2, true);
    expect(await heardVerses(200_000)).toEqual([2, 2, 3, 3, 2, 2, 3, 3]);
    expect(player.getSnapshot().isPlaying).toBe(false);
  });

  it('loops without end for a count of 0, and a new range starts its count afresh', async () => {
    await load(4);
    player.setRangeLoop(1, 2, 0);
    await player.seekToVerseNumber(1, true);
    expect(await heardVerses(95_000)).toEqual([1, 2, 1, 2, 1, 2, 1, 2, 1, 2]);
    expect(player.getSnapshot().isPlaying).toBe(true);
    player.setRangeLoop(1, 2, 1);
    await player.seekToVerseNumber(1, true);
    expect(await heardVerses(95_000)).toEqual([1, 2]);
  });
});

describe('pause between verses', () => {
  /** Plays until the element pauses between verses, and answers the real time that took. */
  function untilGap(limitMs = 60_000): number {
    let spent = 0;
    while (!audio().paused && spent < limitMs) {
      audio().advance(1);
      spent += 1;
    }
    return spent;
  }

  /** Waits while the element stays paused, and answers how long that was. */
  function gapLength(limitMs = 30_000): number {
    let spent = 0;
    while (audio().paused && spent < limitMs) {
      audio().advance(1);
      spent += 1;
    }
    return spent;
  }

  it.each([
    { gap: 2, rate: 1, expected: 2000 },
    { gap: 10, rate: 1.5, expected: 10_000 },
    { gap: -1, rate: 1, expected: 10_000 },
    { gap: -1, rate: 2, expected: 5000 },
  ])('waits $expected ms after each verse for a gap of $gap at $rate×, the verse kept marked', async ({ gap, rate, expected }) => {
    player.setPlaybackRate(rate);
    player.setVerseGap(gap);
    await load(3);
    await player.seekToVerseNumber(1, true);
    untilGap();
    expect(positionMs(audio())).toBeGreaterThan(9900);
    expect(positionMs(audio())).toBeLessThan(10_000);
    expect(player.getSnapshot()).toMatchObject({ isPlaying: true, activeVerseKey: '2:1' });
    expect(gapLength()).toBe(expected);
    audio().advance(100);
    expect(player.getSnapshot().activeVerseKey).toBe('2:2');
    // The next verse is not cut short by a second pause at the same place.
    expect(untilGap()).toBeGreaterThan(9000 / rate);
  });

  it('pauses after each repetition too', async () => {
    player.setVerseGap(1);
    player.setRepeatAyahCount(2);
    await load(3);
    await player.seekToVerseNumber(1, true);
    const heard: string[] = [];
    for (let round = 0; round < 3; round++) {
      untilGap();
      heard.push(player.getSnapshot().activeVerseKey as string);
      expect(gapLength()).toBe(1000);
    }
    expect(heard).toEqual(['2:1', '2:1', '2:2']);
  });

  it('a pause pressed during the wait holds, and playing again goes on with the next verse', async () => {
    player.setVerseGap(3);
    await load(3);
    await player.seekToVerseNumber(1, true);
    untilGap();
    await player.togglePlay();
    audio().advance(5000);
    expect(audio().paused).toBe(true);
    expect(player.getSnapshot().isPlaying).toBe(false);
    await player.togglePlay();
    audio().advance(200);
    expect(player.getSnapshot()).toMatchObject({ isPlaying: true, activeVerseKey: '2:2' });
  });

  it('a seek or a verse step during the wait plays on from there at once', async () => {
    player.setVerseGap(5);
    await load(4);
    await player.seekToVerseNumber(1, true);
    untilGap();
    player.seekMs(25_000);
    expect(audio().paused).toBe(false);
    expect(player.getSnapshot().activeVerseKey).toBe('2:3');
    untilGap();
    player.stepVerse(-1);
    await flush();
    expect(audio().paused).toBe(false);
    expect(player.getSnapshot().activeVerseKey).toBe('2:2');
  });

  it('the sleep timer counts through the wait and stops playback there', async () => {
    player.setVerseGap(10);
    await load(3);
    await player.seekToVerseNumber(1, true);
    audio().advance(9000);
    player.setSleepTimer(1 / 30);
    untilGap();
    audio().advance(1500);
    expect(player.getSnapshot()).toMatchObject({ isPlaying: false, sleepRemainingSec: null });
    audio().advance(10_000);
    expect(audio().paused).toBe(true);
  });
});

describe('following the recitation', () => {
  it('hands each marked word to the view when its verse has no element, and only the verse when it has', async () => {
    const scrolled: Element[] = [];
    player.setCallbacks({ onAutoScroll: (el) => scrolled.push(el) });
    await load(2);
    const words = [1, 2, 3].map((p) => {
      const el = document.createElement('span');
      player.registerWordNode(`2:1:${p}`, el);
      return el;
    });
    await player.togglePlay();
    audio().advance(6500);
    expect(scrolled).toEqual(words);
    const row = document.createElement('article');
    player.registerVerseNode('2:2', row);
    player.registerWordNode('2:2:1', document.createElement('span'));
    audio().advance(4000);
    expect(scrolled).toEqual([...words, row]);
  });
});
