// The whole offline journey in the real window against the fake content service: save chapter 1
// for reciter 7 from the reader, find its four files in the app data folder, lose the service,
// start again and play the chapter from the saved file with the active verse moving.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ensureE2eApp, startJourneyFake } from '../lib/journeys.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
// The app built against the fake (its origins compiled in), unless the caller names another.
process.env.MIRAQ_APP_BINARY ??= join(repo, 'build/e2e/host/miraq-app');
const { acquireDisplay, assertRunnable, freshHome, noDisplayReason, startApp } = await import('../lib/webdriver.mjs');

const display = await acquireDisplay();

const chapterOne = JSON.parse(readFileSync(join(repo, 'ui/data/chapters-en.json'), 'utf8'))[0];

describe('offline journey in the native window', { skip: display ? false : noDisplayReason }, () => {
  let fake;
  let home;
  let app;

  before(async () => {
    ensureE2eApp();
    assertRunnable();
    fake = await startJourneyFake();
    home = freshHome();
  });

  after(async () => {
    await app?.close();
    await fake?.close();
    home?.remove();
    await display.stop();
  });

  // WebDriver's element click is a real user gesture, which starting playback needs.
  const click = async (css) => app.cmd('POST', `/element/${await app.findElement(css)}/click`, {});
  const openReader = async () => {
    await app.waitFor(`document.querySelector('.shell-nav')`, { timeoutMs: 20_000 });
    await app.execute(
      `[...document.querySelectorAll('.shell-nav button')].find((b) => b.textContent.includes('Quran')).dataset.e2eQuran = '1';`,
    );
    await click('[data-e2e-quran]');
    await app.waitFor(`document.getElementById('verse-1:7') && document.querySelector('.reader-play')`, { timeoutMs: 20_000 });
  };
  const toast = () => app.execute(`return document.querySelector('.shell-toast')?.textContent ?? '';`);

  it('saves chapter 1 for reciter 7 from the reader into the four files of its folder', async () => {
    app = await startApp({ display: display.display, home });
    await openReader();
    await click('.reader-save');
    await app.waitFor(
      `document.querySelector('.shell-toast')?.textContent === ${JSON.stringify(`Saved offline: ${chapterOne.name_simple}`)}`,
      {
        timeoutMs: 30_000,
      },
    );

    const folder = join(home.dataHome, 'com.miraq.quran/offline/7_1');
    for (const name of ['meta.json', 'verses.json', 'audio_data.json', 'audio.mp3']) {
      assert.ok(existsSync(join(folder, name)), `${name} is saved`);
    }
    const meta = JSON.parse(readFileSync(join(folder, 'meta.json'), 'utf8'));
    assert.deepEqual(
      { key: meta.key, reciterId: meta.reciterId, chapterId: meta.chapterId, versesCount: meta.versesCount },
      { key: '7_1', reciterId: 7, chapterId: 1, versesCount: 7 },
    );
    const audioData = JSON.parse(readFileSync(join(folder, 'audio_data.json'), 'utf8'));
    assert.equal(audioData.timestamps.length, 7);
    const served = Buffer.from(await (await fetch(audioData.audio_url)).arrayBuffer());
    assert.ok(served.length > 0);
    assert.ok(readFileSync(join(folder, 'audio.mp3')).equals(served), 'the saved file is the served recitation');
    assert.equal(meta.audioSizeBytes, statSync(join(folder, 'audio.mp3')).size);
    const verses = JSON.parse(readFileSync(join(folder, 'verses.json'), 'utf8'));
    assert.deepEqual(
      verses.map((v) => v.verse_key),
      ['1:1', '1:2', '1:3', '1:4', '1:5', '1:6', '1:7'],
    );
    await app.close();
    app = null;
  });

  it('without the service, after a restart, plays chapter 1 from the saved file', async () => {
    await fake.close();
    fake.clearRequests();
    app = await startApp({ display: display.display, home });
    await openReader();
    await click('.reader-play');
    await app.waitFor(`document.querySelector('.shell')?.dataset.offlineSource === 'true'`, { timeoutMs: 20_000 });
    const activeVerse = `return document.querySelector('[data-active-verse="true"]')?.id ?? null;`;
    await app.waitFor(`document.querySelector('[data-active-verse="true"]')`, { timeoutMs: 20_000 });
    const first = await app.execute(activeVerse);
    await app.waitFor(
      `(document.querySelector('[data-active-verse="true"]')?.id ?? ${JSON.stringify(first)}) !== ${JSON.stringify(first)}`,
      {
        timeoutMs: 20_000,
      },
    );
    const later = await app.execute(activeVerse);
    assert.match(first, /^verse-1:[1-7]$/);
    assert.match(later, /^verse-1:[1-7]$/);
    assert.ok(Number(later.split(':')[1]) > Number(first.split(':')[1]), `${first} then ${later}`);
    assert.equal(await toast(), '');
    await app.screenshot('native-offline-playing');
  });

  it('opened the saved chapter from the listener in one piece, with the verses the command has', async () => {
    // Still the restarted window of the case before, the service gone.
    const folder = join(home.dataHome, 'com.miraq.quran/offline/7_1');
    const saved = JSON.parse(readFileSync(join(folder, 'verses.json'), 'utf8'));
    const r = await app.evaluate(`async () => {
      const url = window.miraqNative.savedSurahUrl(7, 1);
      const fetched = performance.getEntriesByType('resource').map((e) => e.name);
      const fromListener = await (await fetch(url, { cache: 'no-store' })).json();
      const fromCommand = await window.miraqNative.invoke('get_offline_surah', { reciterId: 7, chapterId: 1 });
      const rows = [...document.querySelectorAll('.verse-row')].map((row) => ({ id: row.id, text: row.textContent }));
      return { url, fetched, fromListener, fromCommand, rows };
    }`);
    assert.ok(r.ok, r.error);
    const { url, fetched, fromListener, fromCommand, rows } = r.value;
    assert.ok(fetched.includes(url), `the page asked the listener: ${fetched.filter((n) => !n.endsWith('.js')).join(', ')}`);
    assert.deepEqual(fromListener, fromCommand);
    assert.deepEqual(
      fromListener.verses.map((v) => v.verse_key),
      saved.map((v) => v.verse_key),
    );
    assert.deepEqual(
      rows.map((row) => row.id),
      saved.map((v) => `verse-${v.verse_key}`),
    );
    for (const [k, verse] of saved.entries()) {
      for (const word of verse.words.filter((w) => w.char_type_name === 'word')) {
        assert.ok(rows[k].text.includes(word.text_uthmani), `${verse.verse_key} shows ${word.text_uthmani}`);
      }
    }
  });
});
