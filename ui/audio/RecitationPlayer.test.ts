import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MEDIA_ARTWORK, OFFLINE_AUDIO_MISSING, RecitationPlayer } from './RecitationPlayer';
import { PLAYBACK_SESSION_KEY, readPlaybackSession } from './playbackSession';
import type { PlaybackState } from './types';
import { chapterAudio, fakeWorld, flush, namedError, positionMs, type FakeWorld } from './testing/FakeMedia';

let world: FakeWorld;
let player: RecitationPlayer;
let errors: string[];
let scrolled: Element[];
let minutes: number;

beforeEach(() => {
  vi.useFakeTimers();
  world = fakeWorld();
  player = new RecitationPlayer(world.deps);
  errors = [];
  scrolled = [];
  minutes = 0;
  player.setCallbacks({
    onError: (m) => errors.push(m),
    onAutoScroll: (el) => scrolled.push(el),
    onMinuteListened: () => (minutes += 1),
  });
});

afterEach(() => {
  vi.useRealTimers();
});

const audio = () => world.media[0];
const wordAudio = () => world.media[1];

/** Loads chapter `chapterId` with `verses` verses of 10 s from the network and delivers its metadata. */
async function load(opts: { chapterId?: number; verses?: number; autoplay?: boolean; startMs?: number } = {}) {
  const chapterId = opts.chapterId ?? 9;
  const verses = opts.verses ?? 7;
  await player.loadChapter(
    chapterId,
    7,
    chapterAudio(chapterId, verses),
    'At-Tawbah',
    'Reciter A',
    opts.autoplay ?? false,
    opts.startMs ?? 0,
  );
  audio().metadata(verses * 10_000);
  await flush();
}

function verseElements(chapterId: number, verses: number): HTMLElement[] {
  const els: HTMLElement[] = [];
  for (let n = 1; n <= verses; n++) {
    const el = document.createElement('div');
    player.registerVerseNode(`${chapterId}:${n}`, el);
    els.push(el);
  }
  return els;
}

describe('published state', () => {
  it('gives each subscriber its own copy at once and on changes until it unsubscribes', () => {
    const seen: PlaybackState[] = [];
    const stop = player.subscribe((s) => seen.push(s));
    expect(seen).toHaveLength(1);
    expect(seen[0]).toMatchObject({ chapterId: 1, reciterId: 7, repeatAyahCount: 1, isPlaying: false, sleepRemainingSec: null });
    seen[0].chapterId = 99;
    expect(player.getSnapshot().chapterId).toBe(1);
    player.setRepeatAyahCount(3);
    expect(seen.at(-1)?.repeatAyahCount).toBe(3);
    stop();
    player.setRepeatAyahCount(1);
    expect(seen).toHaveLength(2);
  });
});

describe('playback session', () => {
  it.each([
    { name: 'absent', text: null, expected: null },
    { name: 'unparsable', text: '{chapter', expected: null },
    { name: 'null JSON', text: 'null', expected: null },
    { name: 'text position', text: '{"chapterId":2,"reciterId":7,"currentTimeMs":"9"}', expected: null },
    { name: 'missing reciter', text: '{"chapterId":2,"currentTimeMs":9}', expected: null },
    {
      name: 'valid',
      text: '{"chapterId":2,"reciterId":7,"currentTimeMs":9000,"durationMs":60000,"activeVerseKey":"2:3"}',
      expected: { chapterId: 2, reciterId: 7, currentTimeMs: 9000, durationMs: 60000, activeVerseKey: '2:3' },
    },
  ])('reads a $name session', ({ text, expected }) => {
    expect(readPlaybackSession({ getItem: () => text })).toEqual(expected);
  });

  it('skips a session whose storage throws', () => {
    expect(
      readPlaybackSession({
        getItem: () => {
          throw new Error('SecurityError');
        },
      }),
    ).toBeNull();
  });

  it('resumes a position beyond the end 250 ms before it', async () => {
    player.hydrateSession({ chapterId: 9, reciterId: 7, currentTimeMs: 500_000, durationMs: 70_000, activeVerseKey: '9:7' });
    await player.loadChapter(9, 7, chapterAudio(9, 7), 't', 'a', false, 500_000);
    audio().metadata(70_000);
    expect(positionMs(audio())).toBe(69_750);
    expect(player.getSnapshot()).toMatchObject({ currentTimeMs: 69_750, durationMs: 70_000, activeVerseKey: '9:7', isLoading: false });
  });

  it('resumes at the stored position when the engine reports no length', async () => {
    player.hydrateSession({ chapterId: 9, reciterId: 7, currentTimeMs: 42_000, durationMs: 70_000, activeVerseKey: '9:5' });
    await player.loadChapter(9, 7, chapterAudio(9, 7), 't', 'a', false, 42_000);
    audio().duration = Number.POSITIVE_INFINITY;
    audio().emit('loadedmetadata');
    expect(positionMs(audio())).toBe(42_000);
    expect(player.getSnapshot()).toMatchObject({ currentTimeMs: 42_000, durationMs: 0 });
  });

  it('does not move a session position of 0', async () => {
    player.hydrateSession({ chapterId: 9, reciterId: 7, currentTimeMs: 0, durationMs: 70_000, activeVerseKey: null });
    audio().currentTime = 3;
    await load();
    expect(audio().currentTime).toBe(3);
  });

  it('saves forced on pause and seek, throttled while playing, never without a source', async () => {
    player.persistSession(true);
    expect(world.stored.size).toBe(0);
    await load({ autoplay: true });
    const saved = () => JSON.parse(world.stored.get(PLAYBACK_SESSION_KEY) ?? 'null');
    audio().advance(2_500);
    // Unforced saves at most once a second: the latest one is at most a second old.
    expect(saved().currentTimeMs).toBeGreaterThanOrEqual(1_400);
    player.seekMs(12_345.7);
    expect(saved()).toEqual({ chapterId: 9, reciterId: 7, currentTimeMs: 12_345, durationMs: 70_000, activeVerseKey: '9:2' });
    audio().advance(300);
    expect(saved().currentTimeMs).toBe(12_345);
    audio().pause();
    // The state's position, from the last synchronisation (engines fire timeupdate on pause).
    const paused = player.getSnapshot().currentTimeMs;
    expect(paused).toBeGreaterThan(12_345);
    expect(saved().currentTimeMs).toBe(Math.floor(paused));
    world.stored.clear();
    world.window.dispatchEvent(new Event('pagehide'));
    expect(saved().currentTimeMs).toBe(Math.floor(paused));
    player.seekMs(40_000);
    world.window.dispatchEvent(new Event('beforeunload'));
    expect(saved().activeVerseKey).toBe('9:5');
  });
});

describe('loading a chapter', () => {
  it('plays the saved file first and owns its object URL until the next load', async () => {
    world.savedUrls.push('blob:saved-9');
    await player.loadChapter(9, 7, chapterAudio(9, 7), 'At-Tawbah', 'Reciter A', true);
    expect(audio().src).toBe('blob:saved-9');
    expect(audio().playbackRate).toBe(1);
    expect(player.getSnapshot()).toMatchObject({ isOfflineSource: true, isPlaying: true, isLoading: false });
    expect(world.metadata).toEqual([
      { title: 'At-Tawbah', artist: 'Reciter A', album: 'Mirāq Quran', artwork: MEDIA_ARTWORK, chapterId: 9, verseKey: null },
    ]);
    await load({ chapterId: 10 });
    expect(world.revoked).toEqual(['blob:saved-9']);
    expect(audio().src).toBe('https://audio.example.test/10.mp3');
    expect(player.getSnapshot().isOfflineSource).toBe(false);
  });

  it('lets the newer load win while an earlier one waits for its saved file', async () => {
    let answer!: (url: string | null) => void;
    world.savedUrls.push(new Promise((r) => (answer = r)));
    const first = player.loadChapter(9, 7, chapterAudio(9, 7), 'a', 'b', true);
    const second = player.loadChapter(10, 7, chapterAudio(10, 7), 'c', 'd', false);
    await second;
    const loadsAfterSecond = audio().loadCalls;
    answer('blob:late');
    await first;
    expect(world.revoked).toEqual(['blob:late']);
    expect(audio().src).toBe('https://audio.example.test/10.mp3');
    expect(audio().loadCalls).toBe(loadsAfterSecond);
    expect(audio().playCalls).toBe(0);
    expect(player.getSnapshot()).toMatchObject({ chapterId: 10, isOfflineSource: false });
  });

  it('stops without touching the element when offline with no saved file', async () => {
    await load({ chapterId: 9 });
    world.offline.value = true;
    await player.loadChapter(10, 7, chapterAudio(10, 7), 'a', 'b', false);
    expect(errors).toEqual([]);
    await player.loadChapter(10, 7, chapterAudio(10, 7), 'a', 'b', true);
    expect(errors).toEqual([OFFLINE_AUDIO_MISSING]);
    expect(audio().src).toBe('https://audio.example.test/9.mp3');
    // The old file's length must not pass for this chapter's, or a play would resume the old file.
    expect(player.getSnapshot()).toMatchObject({ chapterId: 10, isLoading: false, durationMs: 0, isOfflineSource: false });
  });

  it.each([
    { failure: namedError('AbortError'), message: null },
    { failure: namedError('NotAllowedError'), message: 'Unable to start audio playback (NotAllowedError)' },
    { failure: {}, message: 'Unable to start audio playback (PlaybackError)' },
  ])('reports a failed network start $message', async ({ failure, message }) => {
    audio().playFailures.push(failure as Error);
    await player.loadChapter(9, 7, chapterAudio(9, 7), 'a', 'b', true);
    expect(errors).toEqual(message ? [message] : []);
    expect(audio().playCalls).toBe(1);
    expect(player.getSnapshot()).toMatchObject({ isLoading: false, isPlaying: false });
  });

  it('falls back to the network file once when the saved file fails to start', async () => {
    world.savedUrls.push('blob:bad');
    audio().playFailures.push(namedError('NotSupportedError'));
    await player.loadChapter(9, 7, chapterAudio(9, 7), 'a', 'b', true);
    expect(world.revoked).toEqual(['blob:bad']);
    expect(audio().src).toBe('https://audio.example.test/9.mp3');
    expect(player.getSnapshot()).toMatchObject({ isOfflineSource: false, isPlaying: true });
    expect(errors).toEqual([]);

    world.savedUrls.push('blob:bad2');
    audio().playFailures.push(namedError('NotSupportedError'), namedError('NotAllowedError'));
    await player.loadChapter(9, 7, chapterAudio(9, 7), 'a', 'b', true);
    expect(audio().playCalls).toBe(4);
    expect(errors).toEqual(['Unable to start audio playback (NotAllowedError)']);
  });

  it('keeps the saved file when its start was interrupted by a pause', async () => {
    world.savedUrls.push('blob:fine');
    audio().playFailures.push(namedError('AbortError'));
    await player.loadChapter(9, 7, chapterAudio(9, 7), 'a', 'b', true);
    expect(audio().src).toBe('blob:fine');
    expect(audio().playCalls).toBe(1);
    expect(world.revoked).toEqual([]);
    expect(errors).toEqual([]);
  });

  it('does not fall back offline, and does not retry a network file', async () => {
    world.offline.value = true;
    world.savedUrls.push('blob:bad');
    audio().playFailures.push(namedError('NotSupportedError'));
    await player.loadChapter(9, 7, chapterAudio(9, 7), 'a', 'b', true);
    expect(audio().src).toBe('blob:bad');
    expect(audio().playCalls).toBe(1);
    expect(errors).toEqual(['Unable to start audio playback (NotSupportedError)']);
  });

  it('switches to the network file when a saved file reports an error, and only then', async () => {
    world.savedUrls.push('blob:broken');
    await player.loadChapter(9, 7, chapterAudio(9, 7), 'a', 'b', false);
    audio().emit('error');
    await flush();
    expect(world.revoked).toEqual(['blob:broken']);
    expect(audio().src).toBe('https://audio.example.test/9.mp3');
    expect(player.getSnapshot()).toMatchObject({ isOfflineSource: false, isPlaying: true });
    audio().pause();
    audio().playFailures.push(namedError('NotSupportedError'));
    audio().emit('error');
    await flush();
    expect(audio().src).toBe('https://audio.example.test/9.mp3');
    expect(player.getSnapshot()).toMatchObject({ isPlaying: false, isLoading: false });
    expect(errors).toEqual([]);
  });

  it('does not report a start failure after the error handler took over the element', async () => {
    world.savedUrls.push('blob:broken');
    const media = audio();
    const play = media.play.bind(media);
    let calls = 0;
    // The engine fires the error event before it rejects the pending play.
    media.play = () => {
      calls += 1;
      if (calls > 1) return play();
      media.emit('error');
      return Promise.reject(namedError('NotSupportedError'));
    };
    await player.loadChapter(9, 7, chapterAudio(9, 7), 'a', 'b', true);
    await flush();
    expect(calls).toBe(2);
    expect(media.src).toBe('https://audio.example.test/9.mp3');
    expect(player.getSnapshot()).toMatchObject({ isPlaying: true, isOfflineSource: false });
    expect(errors).toEqual([]);
  });

  it('registers media actions that drive the element and the verse steps', async () => {
    await load();
    world.actions.get('play')!();
    expect(audio().paused).toBe(false);
    world.actions.get('nexttrack')!();
    world.actions.get('nexttrack')!();
    expect(player.getSnapshot().activeVerseKey).toBe('9:3');
    world.actions.get('previoustrack')!();
    expect(player.getSnapshot().activeVerseKey).toBe('9:2');
    world.actions.get('pause')!();
    expect(audio().paused).toBe(true);
    expect([...world.actions.keys()].sort()).toEqual(['nexttrack', 'pause', 'play', 'previoustrack']);
  });

  it('names the verse that plays in the media title, and only the chapter after a new load', async () => {
    await load({ autoplay: true });
    audio().advance(12_200);
    audio().advance(10_000);
    await load({ chapterId: 10 });
    expect(world.metadata.map((m) => m.title)).toEqual(['At-Tawbah', 'At-Tawbah 9:1', 'At-Tawbah 9:2', 'At-Tawbah 9:3', 'At-Tawbah']);
    expect(world.metadata.every((m) => m.artist === 'Reciter A' && m.artwork === MEDIA_ARTWORK)).toBe(true);
    expect(world.metadata.map((m) => [m.chapterId, m.verseKey])).toEqual([
      [9, null],
      [9, '9:1'],
      [9, '9:2'],
      [9, '9:3'],
      [10, null],
    ]);
  });

  it('tells the media controls each change between playing and paused, once', async () => {
    await load({ autoplay: true });
    audio().advance(12_200);
    expect(world.playbackStates).toEqual([true]);
    world.actions.get('pause')!();
    world.actions.get('pause')!();
    expect(world.playbackStates).toEqual([true, false]);
    world.actions.get('play')!();
    await flush();
    expect(world.playbackStates).toEqual([true, false, true]);
  });
});

describe('marking verse and word', () => {
  it('moves the attributes between registered elements and scrolls to each new verse', async () => {
    await load({ autoplay: true });
    const verses = verseElements(9, 7);
    const word = document.createElement('span');
    player.registerWordNode('9:2:2', word);
    audio().advance(12_200);
    expect(verses[1].getAttribute('data-active-verse')).toBe('true');
    expect(verses[0].hasAttribute('data-active-verse')).toBe(false);
    expect(word.getAttribute('data-active-word')).toBe('true');
    expect(scrolled).toEqual([verses[0], verses[1]]);
    audio().advance(3_000);
    expect(word.hasAttribute('data-active-word')).toBe(false);
    expect(player.getSnapshot().activeWordKey).toBe('9:2:3');
  });

  it('marks an element registered under the active key at once and forgets null registrations', async () => {
    await load();
    player.seekMs(21_000);
    const el = document.createElement('div');
    player.registerVerseNode('9:3', el);
    expect(el.getAttribute('data-active-verse')).toBe('true');
    const replacement = document.createElement('div');
    player.registerVerseNode('9:3', replacement);
    expect(replacement.getAttribute('data-active-verse')).toBe('true');
    expect(el.hasAttribute('data-active-verse')).toBe(false);
    player.registerVerseNode('9:3', null);
    player.seekMs(31_000);
    expect(replacement.getAttribute('data-active-verse')).toBe('true');
  });

  it('marks the first verse before its start and no word outside the segments', async () => {
    const data = chapterAudio(9, 3);
    for (const t of data.timestamps!) {
      t.timestamp_from += 5_000;
      for (const seg of t.segments!) {
        seg[1] += 5_000;
        seg[2] += 5_000;
      }
    }
    await player.loadChapter(9, 7, data, 'a', 'b');
    player.seekMs(1_000);
    expect(player.getSnapshot()).toMatchObject({ activeVerseKey: '9:1', activeWordKey: null });
  });

  it('leaves everything unmarked for a record without timestamps', async () => {
    await player.loadChapter(9, 7, { audio_url: 'https://audio.example.test/9.mp3', file_size: 1 }, 'a', 'b', true);
    audio().advance(500);
    player.stepVerse(1);
    expect(player.getSnapshot()).toMatchObject({ activeVerseKey: null, activeWordKey: null, isPlaying: true });
  });

  it('publishes on key changes and about twice a second for the clock', async () => {
    await load({ autoplay: true });
    let count = 0;
    player.subscribe(() => (count += 1));
    count = 0;
    audio().advance(5_000);
    // 76 ticks, but only the first tick inside a 500 ms step and the word changes
    // (word 1, 2, 3, then none) publish.
    expect(count).toBeGreaterThanOrEqual(8);
    expect(count).toBeLessThanOrEqual(14);
  });

  it('runs the 66 ms timer only while playing and visible', async () => {
    await load({ autoplay: true });
    const spy = vi.spyOn(player, 'syncAtTime');
    vi.advanceTimersByTime(660);
    expect(spy).toHaveBeenCalledTimes(10);
    world.hidden.value = true;
    vi.advanceTimersByTime(660);
    expect(spy).toHaveBeenCalledTimes(10);
    audio().emit('timeupdate');
    expect(spy).toHaveBeenCalledTimes(11);
    world.hidden.value = false;
    audio().pause();
    vi.advanceTimersByTime(660);
    expect(spy).toHaveBeenCalledTimes(11);
  });
});

describe('stepping', () => {
  it.each([
    { name: 'no active verse, +1', from: null, delta: 1, to: '9:2' },
    { name: 'first verse, -1', from: 0, delta: -1, to: '9:1' },
    { name: 'last verse, +1', from: 65_000, delta: 1, to: '9:7' },
    { name: 'verse 4, -1', from: 35_000, delta: -1, to: '9:3' },
  ])('from $name lands on $to', async ({ from, delta, to }) => {
    await load();
    if (from !== null) player.seekMs(from);
    player.stepVerse(delta);
    expect(player.getSnapshot().activeVerseKey).toBe(to);
    expect(positionMs(audio())).toBe((Number(to.split(':')[1]) - 1) * 10_000);
    expect(audio().paused).toBe(true);
  });

  it('keeps playing when stepping while playing', async () => {
    await load({ autoplay: true });
    player.stepVerse(1);
    expect(audio().paused).toBe(false);
    expect(player.getSnapshot().activeVerseKey).toBe('9:2');
  });

  it('ignores a verse key that is not in the timing table', async () => {
    await load();
    player.seekMs(25_000);
    const saves = world.stored.get(PLAYBACK_SESSION_KEY);
    await player.seekToVerseKey('9:99', true);
    expect(positionMs(audio())).toBe(25_000);
    expect(audio().paused).toBe(true);
    expect(world.stored.get(PLAYBACK_SESSION_KEY)).toBe(saves);
  });
});

/** The verse heard at each verse change while playing on for `ms`. */
function versesHeard(ms: number): string[] {
  const heard: string[] = [];
  const stop = player.subscribe((s) => {
    if (s.activeVerseKey && heard.at(-1) !== s.activeVerseKey) heard.push(s.activeVerseKey);
  });
  audio().advance(ms);
  stop();
  return heard;
}

describe('repetition and range loop', () => {
  it.each([
    { count: 3, heardMs: 30_000 },
    { count: 2, heardMs: 20_000 },
    { count: 1, heardMs: 10_000 },
  ])('with repeat $count plays verse 4 for $heardMs ms, then verse 5', async ({ count, heardMs }) => {
    await load({ autoplay: true });
    player.seekToVerseNumber(4, true);
    player.setRepeatAyahCount(count);
    // Verse 4 runs from 30 s to 40 s; each jump back happens at the first tick inside verse 5.
    expect(versesHeard(heardMs + 5_000)).toEqual(['9:4', '9:5']);
    const position = positionMs(audio());
    expect(position).toBeGreaterThan(45_000 - 70 * count);
    expect(position).toBeLessThanOrEqual(45_000);
  });

  it('repeats verse 4 without end on 0 until the user steps on', async () => {
    await load({ autoplay: true });
    player.seekToVerseNumber(4, true);
    player.setRepeatAyahCount(0);
    expect(versesHeard(60_000)).toEqual(['9:4']);
    player.stepVerse(1);
    expect(versesHeard(8_000)).toEqual(['9:5']);
    expect(positionMs(audio())).toBeLessThan(50_000);
  });

  it('jumps from verse 6 back to verse 3 with a range 3..5, and at the end of the file', async () => {
    await load({ autoplay: true });
    player.setRangeLoop(3, 5);
    player.seekToVerseNumber(5, true);
    expect(versesHeard(10_200)).toEqual(['9:5', '9:3']);
    expect(audio().paused).toBe(false);

    player.setRangeLoop(3, 7);
    player.seekToVerseNumber(7, true);
    audio().advance(10_100);
    expect(player.getSnapshot()).toMatchObject({ activeVerseKey: '9:3', isPlaying: true });
  });

  it('survives a range whose first verse lies beyond its last', async () => {
    await load({ autoplay: true });
    player.setRangeLoop(6, 2);
    player.seekToVerseNumber(2, true);
    expect(() => audio().advance(10_100)).not.toThrow();
    expect(player.getSnapshot().activeVerseKey).toBe('9:6');
  });
});

describe('timers', () => {
  it('pauses 600 s after a 10-minute sleep timer was set, then clears it', async () => {
    await load({ verses: 90, autoplay: true });
    player.setSleepTimer(10);
    expect(player.getSnapshot().sleepRemainingSec).toBe(600);
    audio().advance(599_000);
    expect(player.getSnapshot()).toMatchObject({ isPlaying: true, sleepRemainingSec: 1 });
    audio().advance(1_000);
    expect(player.getSnapshot()).toMatchObject({ isPlaying: false, sleepRemainingSec: null });
  });

  it('keeps the countdown through pauses and cancels it on none', async () => {
    player.setSleepTimer(1);
    vi.advanceTimersByTime(30_000);
    expect(player.getSnapshot().sleepRemainingSec).toBe(30);
    player.setSleepTimer(null);
    vi.advanceTimersByTime(60_000);
    expect(player.getSnapshot().sleepRemainingSec).toBeNull();
  });

  it('counts only uninterrupted minutes: a pause at 59 s discards them', async () => {
    await load({ verses: 30, autoplay: true });
    audio().advance(59_000);
    audio().pause();
    void player.togglePlay();
    audio().advance(59_000);
    expect(minutes).toBe(0);
    audio().advance(1_000);
    expect(minutes).toBe(1);
    audio().advance(60_000);
    expect(minutes).toBe(2);
  });
});

describe('word clips', () => {
  it.each([
    { url: null, src: '' },
    { url: '', src: '' },
    { url: 'wbw/009_001_001.mp3', src: 'https://words.example.test/wbw/009_001_001.mp3' },
    { url: 'https://cdn.example.test/w.mp3', src: 'https://cdn.example.test/w.mp3' },
  ])('plays $url from $src over the recitation', async ({ url, src }) => {
    await load({ autoplay: true });
    player.playWordClip(url);
    expect(wordAudio().src).toBe(src);
    expect(wordAudio().playCalls).toBe(src ? 1 : 0);
    expect(audio().paused).toBe(false);
  });
});

describe('a load the engine stops reading', () => {
  // Playing, then the element stands still with no data (as the window's engine sometimes leaves
  // a file after its first bytes); `arriving` sends data now and then, as a slow network does.
  async function stallAt(ms: number, { arriving = false } = {}) {
    await load();
    await player.togglePlay();
    audio().advance(ms);
    const loads = audio().loadCalls;
    const plays = audio().playCalls;
    audio().stalled = true;
    audio().readyState = 2;
    for (let t = 0; t < 10_000; t += 500) {
      if (arriving) audio().emit('progress');
      audio().advance(500);
    }
    return { loads: audio().loadCalls - loads, plays: audio().playCalls - plays };
  }

  it('loads the file again where it stood and plays on', async () => {
    const at = positionMs(audio()) + 1200;
    const again = await stallAt(1200);
    expect(again.loads).toBeGreaterThanOrEqual(1);
    expect(again.plays).toBe(again.loads);
    audio().stalled = false;
    audio().readyState = 4;
    audio().metadata(70_000);
    expect(positionMs(audio())).toBe(at);
    expect(player.getSnapshot().isPlaying).toBe(true);
  });

  it('leaves a slow download, a paused file and a playing one alone', async () => {
    expect((await stallAt(1200, { arriving: true })).loads).toBe(0);
    audio().stalled = false;
    audio().readyState = 4;
    const loads = audio().loadCalls;
    audio().advance(10_000);
    player.pause();
    audio().stalled = true;
    audio().readyState = 2;
    audio().advance(10_000);
    expect(audio().loadCalls).toBe(loads);
    expect(errors).toEqual([]);
  });
});
