// Real MP3 files for the fake: one short tone per verse, so the timings the fake answers are
// the true ones. Files are made with lame on first use and kept in a temp folder across runs.
// They carry lame's Info header, whose stated encoder delay lets a decoder drop the ~50 ms of
// padding lame puts first; without it every tone sounds that much after its timing. A bare
// file (no Info header) is made on request, since many real files lack it and engines then
// learn the length late.
import { execFile } from 'node:child_process';
import { mkdirSync, existsSync, writeFileSync, renameSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
const sampleRate = 22050;
const leadMs = 100;
const toneMs = 600;
const gapMs = 150;
// Bump when the sound layout changes, so stale cached files are not served.
const layoutVersion = 2;
// At 22.05 kHz lame leaves the Info header out when a frame is too small to hold it (48 kbps
// and below); the bare variant keeps that size on purpose.
const bitrates = { tagged: '64', bare: '32' };

export const cacheDir = join(tmpdir(), 'miraq-fake-audio');

/**
 * The verse timings of a generated recitation: verse i sounds from leadMs + i·step for toneMs,
 * and its words share that stretch evenly (positions count words, never the end marker).
 */
export function recitationTimings(verses) {
  const step = toneMs + gapMs;
  return verses.map((verse, i) => {
    const from = leadMs + i * step;
    const to = from + toneMs;
    const words = verse.words.filter((w) => w.char_type_name !== 'end');
    const segments = words.map((w, k) => [
      w.position,
      Math.round(from + (k * toneMs) / words.length),
      Math.round(from + ((k + 1) * toneMs) / words.length),
    ]);
    return { verse_key: verse.verse_key, timestamp_from: from, timestamp_to: to, duration: to - from, segments };
  });
}

function wavOf(totalMs, tones) {
  const count = Math.ceil((totalMs * sampleRate) / 1000);
  const pcm = new Int16Array(count);
  const fade = Math.round(sampleRate * 0.01);
  for (const { fromMs, toMs, hz } of tones) {
    const a = Math.round((fromMs * sampleRate) / 1000);
    const b = Math.min(count, Math.round((toMs * sampleRate) / 1000));
    for (let n = a; n < b; n++) {
      const edge = Math.min(1, (n - a) / fade, (b - n) / fade);
      pcm[n] = Math.round(Math.sin((2 * Math.PI * hz * (n - a)) / sampleRate) * 9000 * edge);
    }
  }
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + pcm.byteLength, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(sampleRate, 24);
  header.writeUInt32LE(sampleRate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(pcm.byteLength, 40);
  return Buffer.concat([header, Buffer.from(pcm.buffer)]);
}

const pending = new Map();

async function encode(name, totalMs, tones, bare = false) {
  const target = join(cacheDir, `${name}${bare ? '.bare' : ''}.v${layoutVersion}.mp3`);
  if (existsSync(target)) return target;
  if (pending.has(target)) return pending.get(target);
  const job = (async () => {
    mkdirSync(cacheDir, { recursive: true });
    const stem = join(cacheDir, `${name}.${process.pid}.${Date.now()}`);
    writeFileSync(`${stem}.wav`, wavOf(totalMs, tones));
    try {
      const bitrate = bare ? bitrates.bare : bitrates.tagged;
      await run('lame', ['--quiet', '-m', 'm', '-b', bitrate, `${stem}.wav`, `${stem}.mp3`]);
      // Several test processes may race for one file; the rename makes each write whole.
      renameSync(`${stem}.mp3`, target);
    } finally {
      rmSync(`${stem}.wav`, { force: true });
      rmSync(`${stem}.mp3`, { force: true });
    }
    return target;
  })();
  pending.set(target, job);
  try {
    return await job;
  } finally {
    pending.delete(target);
  }
}

/** Path of the chapter's MP3 for a voice (pitch), made on first use; `bare` leaves out the Info header. */
export function recitationFile(chapterId, verses, baseHz, bare = false) {
  const timings = recitationTimings(verses);
  const totalMs = (timings.at(-1)?.timestamp_to ?? 0) + gapMs;
  // Alternate two pitches so verse changes can be heard.
  const tones = timings.map((t, i) => ({ fromMs: t.timestamp_from, toMs: t.timestamp_to, hz: i % 2 ? baseHz * 1.25 : baseHz }));
  return encode(`recitation-${baseHz}-${chapterId}-${verses.length}`, totalMs, tones, bare);
}

/** Path of the one word clip every word-audio path answers with. */
export function wordClipFile() {
  return encode('word-clip', 350, [{ fromMs: 20, toMs: 320, hz: 880 }]);
}

/** Whether an MP3's first frame is a Xing or Info header, which states the file's length. */
export function hasLengthHeader(bytes) {
  const head = bytes.subarray(0, 200).toString('latin1');
  return head.includes('Info') || head.includes('Xing');
}
