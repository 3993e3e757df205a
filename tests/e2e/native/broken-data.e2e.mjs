// The real app on an app data folder with broken files planted in it: it starts, counts only the
// bundles the host lists, reads chapter 1 from the built-in text when its saved bundle is broken,
// and tells the user what it could not use.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { acquireDisplay, assertRunnable, freshHome, noDisplayReason, startApp } from '../lib/webdriver.mjs';
import { settled } from '../lib/process.mjs';

const display = await acquireDisplay();

function meta(key, chapterId) {
  return JSON.stringify(
    {
      key,
      reciterId: 7,
      reciterName: 'Reciter',
      chapterId,
      surahName: `Chapter ${chapterId}`,
      surahArabic: 'x',
      versesCount: 7,
      audioSizeBytes: 3,
      downloadedAt: '1700000000',
    },
    null,
    2,
  );
}

/** One whole bundle beside broken ones; chapter 1 of the default reciter is the broken one shown first. */
function plant(appDir) {
  const bundle = (key, files) => {
    const dir = join(appDir, 'offline', key);
    mkdirSync(dir, { recursive: true });
    for (const [name, content] of Object.entries(files)) {
      if (content === null) mkdirSync(join(dir, name), { recursive: true });
      else writeFileSync(join(dir, name), content);
    }
  };
  // Listed (its meta is whole) but its verses are gone and its audio is a folder.
  bundle('7_1', { 'meta.json': meta('7_1', 1), 'audio_data.json': '{}', 'audio.mp3': null, 'verses.tmp': '[{"ver' });
  bundle('7_2', { 'meta.json': meta('7_2', 2), 'verses.json': '[]', 'audio_data.json': '{}', 'audio.mp3': 'ID3' });
  bundle('7_3', { 'meta.json': meta('7_3', 3).slice(0, 40) });
  bundle('7_4', { 'meta.json': `{"key":"7_4","key":"7_4",${meta('7_4', 4).slice(1)}` });
  bundle('7_5', { 'meta.json': null });
  bundle('7_6', { 'meta.json': Buffer.from([0x7b, 0xff, 0xfe, 0x7d]) });
  writeFileSync(join(appDir, 'offline', 'stray.tmp'), 'x');
  mkdirSync(join(appDir, 'offline_text'), { recursive: true });
  writeFileSync(join(appDir, 'offline_text', '1.json'), '[{"verse_key":"1:1",');
  mkdirSync(join(appDir, 'offline_text', '9.json'));
}

describe('broken files in the app data folder', { skip: display ? false : noDisplayReason }, () => {
  let app;
  let home;

  before(async () => {
    assertRunnable();
    home = freshHome('miraq-broken-');
    plant(join(home.dataHome, 'com.miraq.quran'));
    app = await startApp({ display: display.display, home });
  });

  after(async () => {
    await app?.close();
    if (home) await settled(home.dataHome).catch(() => {});
    home?.remove();
    await display?.stop();
  });

  it('starts, reads chapter 1 from the built-in text and says what it could not use', async () => {
    await app.waitFor(`document.querySelectorAll('.shell-nav-button').length > 1`);
    await app.execute(`document.querySelectorAll('.shell-nav-button')[1].click()`);
    await app.waitFor(`document.querySelectorAll('.verse-row').length === 7`, { timeoutMs: 15_000 });
    const first = await app.execute(`return document.querySelector('.verse-row').textContent`);
    assert.match(first, /[\u0600-\u06ff]/, 'an Arabic verse is shown');
    // Its saved audio is a folder: playing says so instead of failing silently.
    await app.execute(`[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Play surah')).click()`);
    await app.waitFor(`document.querySelector('.shell-toast')?.textContent`);
    assert.equal(
      await app.execute(`return document.querySelector('.shell-toast').textContent`),
      'Audio unavailable offline for this surah',
    );
    await app.screenshot('broken-data-reader');
  });

  it('counts only the bundles the host lists', async () => {
    await app.execute(
      `[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Settings' || b.getAttribute('aria-label') === 'Settings').click()`,
    );
    await app.waitFor(`document.querySelector('.settings-tab[data-tab="offline"]')`);
    await app.execute(`document.querySelector('.settings-tab[data-tab="offline"]').click()`);
    await app.waitFor(`document.querySelectorAll('.settings-tile-value').length >= 2`);
    const tiles = await app.execute(`return [...document.querySelectorAll('.settings-tile')].map((t) => t.textContent)`);
    assert.ok(
      tiles.some((t) => /^2\D/.test(t.trim())),
      `two saved recitations listed: ${JSON.stringify(tiles)}`,
    );
    await app.screenshot('broken-data-offline-tab');
  });
});
