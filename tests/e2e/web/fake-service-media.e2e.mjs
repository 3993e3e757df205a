/* global FontFace, Audio, OfflineAudioContext */
// The fake content service's generated files work in a real engine: the page font loads and
// draws a glyph, and the recitation MP3 plays with the length its timings promise, each tone
// sounding at its stated timing; on request the fake serves the same file without its Info
// header, the length-less kind engines learn the length of late.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { startFakeService } from '../../fake-service/server.mjs';
import { hasLengthHeader } from '../../fake-service/audio.mjs';
import { defaultDataDir } from '../../fake-service/data.mjs';

const ready = hasChromium && existsSync(join(defaultDataDir, 'quran-full.json.gz'));
let fake;
let browser;
let page;

before(async () => {
  if (!ready) return;
  fake = await startFakeService();
  browser = await launchChromium();
  page = await browser.newPage();
  // Any page of the fake's origin will do: the test only runs scripts in it.
  await page.goto(`${fake.origin}/api/v4/chapters`);
});

after(async () => {
  await browser?.close();
  await fake?.close();
});

test('a generated page font loads and its glyphs have width', { skip: !ready && 'needs Chromium and ui/data' }, async () => {
  const res = await fetch(`${fake.url}/verses/by_chapter/50?words=true&word_fields=code_v2,v2_page&per_page=300`);
  const word = (await res.json()).verses[0].words[0];
  const width = await page.evaluate(
    async ({ url, code }) => {
      const face = new FontFace('fake-page', `url(${url})`);
      await face.load();
      document.fonts.add(face);
      const ctx = document.createElement('canvas').getContext('2d');
      ctx.font = '40px fake-page';
      return ctx.measureText(code).width;
    },
    { url: `${fake.origin}/fonts/quran/hafs/v2/woff2/p${word.v2_page}.woff2`, code: word.code_v2 },
  );
  assert.ok(width > 5, `glyph width ${width}`);
});

test('a generated recitation plays for as long as its timings say', { skip: !ready && 'needs Chromium and ui/data' }, async () => {
  const res = await fetch(`${fake.url}/chapter_recitations/7/112?segments=true`);
  const audio = (await res.json()).audio_file;
  const durationS = await page.evaluate(
    (url) =>
      new Promise((resolve, reject) => {
        const el = new Audio(url);
        el.addEventListener('loadedmetadata', () => resolve(el.duration));
        el.addEventListener('error', () => reject(new Error(`media error ${el.error?.code}`)));
      }),
    audio.audio_url,
  );
  const lastMs = audio.timestamps.at(-1).timestamp_to;
  assert.ok(durationS * 1000 >= lastMs, `file ${durationS}s ends before the last verse at ${lastMs}ms`);
  assert.ok(durationS * 1000 < lastMs + 1000, `file ${durationS}s is far longer than its timings`);
});

/** Where each verse's tone starts in the decoded file, against its stated start, in ms. */
async function onsetErrors(url, timestamps) {
  return page.evaluate(
    async ({ url, starts }) => {
      const bytes = await (await fetch(url)).arrayBuffer();
      // Decoded at the file's own rate, so no resampling smears the onsets.
      const buffer = await new OfflineAudioContext(1, 1, 22050).decodeAudioData(bytes);
      const pcm = buffer.getChannelData(0);
      const rate = buffer.sampleRate;
      return starts.map((ms) => {
        let n = Math.max(0, Math.floor(((ms - 60) * rate) / 1000));
        while (n < pcm.length && Math.abs(pcm[n]) < 0.05) n++;
        return (n * 1000) / rate - ms;
      });
    },
    { url, starts: timestamps.map((t) => t.timestamp_from) },
  );
}

test(
  'each generated tone sounds at its stated timing; the bare variant lacks the Info header',
  { skip: !ready && 'needs Chromium and ui/data' },
  async () => {
    const res = await fetch(`${fake.url}/chapter_recitations/7/108?segments=true`);
    const audio = (await res.json()).audio_file;
    const tagged = new Uint8Array(await (await fetch(audio.audio_url)).arrayBuffer());
    assert.ok(hasLengthHeader(Buffer.from(tagged)), 'the served file has no Info header');
    // A tone reaches the threshold ~2 ms into its fade-in; the encoder's padding would add ~50 ms.
    for (const error of await onsetErrors(audio.audio_url, audio.timestamps)) {
      assert.ok(error >= 0 && error < 12, `a tone starts ${error.toFixed(1)} ms after its timing`);
    }

    fake.setOption('bareAudio', true);
    try {
      const bare = (await (await fetch(`${fake.url}/chapter_recitations/7/108?segments=true`)).json()).audio_file;
      const bytes = Buffer.from(await (await fetch(bare.audio_url)).arrayBuffer());
      assert.equal(hasLengthHeader(bytes), false);
      assert.deepEqual(bare.timestamps, audio.timestamps);
    } finally {
      fake.setOption('bareAudio', false);
    }
  },
);
