// One synchronisation tick of the recitation player for chapter 2 (286 verses, word segments on
// every verse, every verse and word element registered), against the same tick with marking
// turned off, and with the listening features (speed, pause between verses, repeat, range) on.
// The tick runs every 66 ms while playing; target under 0.2 ms (0.3 % of a core).
import { Window } from 'happy-dom';
import baqarah from 'quran-json/dist/chapters/en/2.json';
import { RecitationPlayer } from '../ui/audio/RecitationPlayer';
import { report } from './lib/report.mjs';
import type { PlayerMediaElement } from '../ui/audio/types';
import type { ChapterAudio, VerseTiming } from '../ui/content/types';

const TICK_MS = 66;

/** Timings shaped like a real recitation: words of varying length, short and long gaps. */
function chapterTimings(): { audio: ChapterAudio; endMs: number } {
  const timestamps: VerseTiming[] = [];
  let t = 0;
  for (const verse of baqarah.verses) {
    const words = verse.text.split(/\s+/).filter(Boolean).length;
    const from = t;
    const segments: number[][] = [];
    for (let p = 1; p <= words; p++) {
      const len = 380 + ((p * 137) % 420);
      segments.push([p, t, t + len]);
      t += len + (p % 4 === 0 ? 320 : 90);
    }
    t += 1200;
    timestamps.push({ verse_key: `2:${verse.id}`, timestamp_from: from, segments });
  }
  return { audio: { audio_url: 'https://audio.invalid/2.mp3', file_size: 1, timestamps }, endMs: t };
}

const handlers = new Map<string, () => void>();
const media = (): PlayerMediaElement => ({
  src: '',
  currentTime: 0,
  duration: Number.NaN,
  paused: false,
  playbackRate: 1,
  preload: '',
  load() {},
  play: () => Promise.resolve(),
  pause() {},
  addEventListener(type: string, fn: () => void) {
    handlers.set(type, fn);
  },
});

async function setUp(document: Document) {
  const player = new RecitationPlayer({
    createMediaElement: media,
    readOfflineAudioUrl: () => Promise.resolve(null),
    revokeObjectUrl() {},
    isOffline: () => false,
    isDocumentHidden: () => false,
    storage: () => ({ getItem: () => null, setItem() {} }),
    window: { addEventListener() {} },
    mediaSession: null,
    wordAudioBase: 'https://words.invalid',
  });
  const { audio, endMs } = chapterTimings();
  await player.loadChapter(2, 7, audio, 'Al-Baqarah', 'Reciter', false);
  const list = document.createElement('div');
  document.body.appendChild(list);
  let words = 0;
  for (const entry of audio.timestamps!) {
    const verseEl = document.createElement('div');
    player.registerVerseNode(entry.verse_key, verseEl);
    for (const [position] of entry.segments!) {
      const w = document.createElement('span');
      verseEl.appendChild(w);
      player.registerWordNode(`${entry.verse_key}:${position}`, w);
      words += 1;
    }
    list.appendChild(verseEl);
  }
  // The shell's subscriber takes each published copy.
  let published = 0;
  player.subscribe(() => (published += 1));
  player.setCallbacks({ onAutoScroll: () => undefined });
  // Playing, so each tick also passes the throttled session save.
  handlers.get('play')?.();
  return { player, endMs, words, published: () => published };
}

function measure(label: string, tick: (i: number) => void, minMs = 1500): number {
  for (let i = 0; i < 5000; i++) tick(i);
  let n = 0;
  const start = performance.now();
  let elapsed = 0;
  while (elapsed < minMs) {
    for (let i = 0; i < 1000; i++) tick(n + i);
    n += 1000;
    elapsed = performance.now() - start;
  }
  const us = (elapsed * 1000) / n;
  console.log(`${label.padEnd(44)} ${(1e6 / us).toFixed(0).padStart(9)} /s  ${us.toFixed(2).padStart(7)} µs`);
  return us;
}

const window = new Window();
const document = window.document as unknown as Document;
const { player, endMs, words } = await setUp(document);
console.log(`player sync tick, chapter 2: 286 verses, ${words} words registered (happy-dom, node ${process.version})`);
// Positions walk the whole recitation at the timer's pace, so verse and word marks move as in playback.
const tick = (i: number) => player.syncAtTime((i * TICK_MS) % endMs);
player.marks.enabled = false;
const baseUs = measure('baseline: tick with marking off', tick);
player.marks.enabled = true;
const markUs = measure('tick with marking', tick);
console.log(
  `  marking costs ${(markUs / baseUs).toFixed(2)}× the bare tick; ${markUs.toFixed(2)} µs per tick is ` +
    `${((markUs / 1000 / TICK_MS) * 100).toFixed(3)} % of a core; target 200 µs: ${markUs < 200 ? 'met' : 'MISSED'}`,
);
report({
  name: 'player sync tick, chapter 2 with words',
  value: markUs,
  unit: 'µs',
  baseline: { label: 'tick with marking off', value: baseUs },
  target: '< 200 µs',
  met: markUs < 200,
});
// The listening features on: speed, a pause after each verse, each verse twice, a range of rounds.
player.setPlaybackRate(1.5);
player.setVerseGap(2);
player.setRepeatAyahCount(2);
player.setRangeLoop(1, 286, 3);
const featuresUs = measure('tick with speed, pause, repeat and range', tick);
player.setVerseGap(0);
console.log(
  `  with them ${(featuresUs / markUs).toFixed(2)}× the tick with marking; target 200 µs: ${featuresUs < 200 ? 'met' : 'MISSED'}`,
);
report({
  name: 'player sync tick, listening features on',
  value: featuresUs,
  unit: 'µs',
  baseline: { label: 'tick with marking', value: markUs },
  target: '< 200 µs',
  met: featuresUs < 200,
});
handlers.get('pause')?.();
await window.happyDOM.close();
