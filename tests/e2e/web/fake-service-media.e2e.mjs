/* global FontFace, Audio */
// The fake content service's generated files work in a real engine: the page font loads and
// draws a glyph, and the recitation MP3 plays with the length its timings promise.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { startFakeService } from '../../fake-service/server.mjs';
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
