// The recitation player on Chromium's own media element: a real MP3 of three one-second tones,
// played from a blob object URL, marks the three verses in turn; a paused position survives a
// reload. Also screenshots the player bar in English and Arabic into test-artifacts/.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { buildHarnessPage } from '../lib/harness-page.mjs';
import { startStaticServer } from '../lib/static-server.mjs';

const repo = resolve(new URL('../../..', import.meta.url).pathname);
const pageDir = join(repo, 'tests/e2e/web/player-page');
const artifacts = join(repo, 'test-artifacts');

function hasTool(name) {
  try {
    execFileSync('which', [name], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}
const skip = !hasChromium ? 'no /usr/bin/chromium' : !hasTool('sox') || !hasTool('lame') ? 'no sox or lame' : false;

/** Three one-second sine tones (440, 550, 660 Hz) as one MP3. */
function makeTones(dir) {
  const parts = [440, 550, 660].map((hz) => {
    const file = join(dir, `${hz}.wav`);
    execFileSync('sox', ['-n', '-r', '22050', '-c', '1', '-b', '16', file, 'synth', '1', 'sine', String(hz), 'vol', '0.3']);
    return file;
  });
  const wav = join(dir, 'tones.wav');
  execFileSync('sox', [...parts, wav]);
  const mp3 = join(dir, 'tones.mp3');
  execFileSync('lame', ['--quiet', '-b', '64', wav, mp3]);
  return mp3;
}

async function buildPage(outDir) {
  const { origins } = await import(join(repo, 'config/origins.ts')).catch(() => ({ origins: null }));
  await buildHarnessPage({ root: pageDir, outDir, origins: origins ? origins() : {} });
}

describe('recitation player in Chromium', { skip }, () => {
  let work;
  let site;
  let browser;

  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'miraq-player-e2e-'));
    const out = join(work, 'site');
    await buildPage(out);
    copyFileSync(makeTones(work), join(out, 'tones.mp3'));
    site = await startStaticServer({ root: out });
    browser = await launchChromium(['--autoplay-policy=no-user-gesture-required']);
  });

  after(async () => {
    await browser?.close();
    await site?.close();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  /** The player page in a new browser profile, with nothing saved yet. */
  async function freshPage() {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${site.url}/`);
    await page.evaluate(() => window.localStorage.clear());
    await page.reload();
    await page.waitForFunction(() => window.__test);
    return { context, page };
  }

  it('marks the three verses in turn from a saved file and resumes a paused position after reload', async () => {
    const { context, page } = await freshPage();
    await page.evaluate(() => window.__test.play());

    const state = await page.evaluate(() => window.__test.state());
    assert.equal(state.isOfflineSource, true);
    assert.match(await page.evaluate(() => window.__test.player.audio.src), /^blob:/);

    await page.waitForFunction(() => window.__test.verseMarks.includes('1:3'), null, { timeout: 10_000 });
    const run = await page.evaluate(() => ({
      marks: [...window.__test.verseMarks],
      renders: window.__test.renders.verses,
      durationMs: window.__test.state().durationMs,
    }));
    assert.deepEqual(run.marks, ['1:1', '1:2', '1:3']);
    // The list was rendered once; marking touched attributes only.
    assert.equal(run.renders, 1);
    assert.ok(run.durationMs > 2900 && run.durationMs < 3300, `duration ${run.durationMs}`);

    // Back into verse 2 and pause there: the forced save on pause is what a restart reads.
    await page.evaluate(() => window.__test.player.seekToVerseKey('1:2', true));
    await page.waitForFunction(() => window.__test.position() > 1.3, null, { timeout: 5_000 });
    await page.evaluate(() => window.__test.player.pause());
    const saved = await page.evaluate(() => window.__test.session());
    assert.equal(saved.chapterId, 1);
    assert.equal(saved.activeVerseKey, '1:2');
    assert.ok(saved.currentTimeMs > 1300 && saved.currentTimeMs < 2000, `saved ${saved.currentTimeMs}`);

    await page.reload();
    await page.waitForFunction(() => window.__test && window.__test.state().durationMs > 0, null, { timeout: 10_000 });
    const after = await page.evaluate(() => ({
      resumed: window.__test.resumed,
      state: window.__test.state(),
      position: window.__test.position(),
      marked: document.querySelector('[data-active-verse="true"]')?.getAttribute('data-verse-key'),
    }));
    assert.deepEqual(after.resumed, saved);
    assert.equal(after.state.isPlaying, false);
    assert.equal(after.state.activeVerseKey, '1:2');
    assert.equal(after.marked, '1:2');
    assert.ok(Math.abs(after.position * 1000 - saved.currentTimeMs) < 5, `position ${after.position}`);
    await context.close();
  });

  it('releases the object URL of a superseded load', async () => {
    const { context, page } = await freshPage();
    const urls = await page.evaluate(async () => {
      const t = window.__test;
      const first = t.play();
      const second = t.play();
      await Promise.all([first, second]);
      await t.play();
      return { created: [...t.created], revoked: [...t.revoked], src: t.player.audio.src };
    });
    assert.equal(urls.created.length, 3);
    // The first answer arrived for a superseded load; the second was replaced by the third load.
    assert.deepEqual([...urls.revoked].sort(), [urls.created[0], urls.created[1]].sort());
    assert.equal(urls.src, urls.created[2]);
    await context.close();
  });

  it('forgets the repeated verse when the chapter ends and whenever the user seeks', async () => {
    const { context, page } = await freshPage();
    const marksSince = (n) => page.evaluate((from) => window.__test.verseMarks.slice(from), n);
    const markCount = () => page.evaluate(() => window.__test.verseMarks.length);

    // 2×: once the chapter ended, playing again starts the file from its first verse.
    await page.evaluate(() => {
      window.__test.player.setRepeatAyahCount(2);
      return window.__test.play();
    });
    await page.waitForFunction(() => window.__test.player.audio.ended, null, { timeout: 20_000 });
    const atEnd = await markCount();
    await page.evaluate(() => window.__test.player.togglePlay());
    await page.waitForFunction((n) => window.__test.verseMarks.length > n, atEnd, { timeout: 10_000 });
    assert.deepEqual((await marksSince(atEnd)).slice(0, 1), ['1:1']);

    // Back to 0 while paused in verse 2: the file plays verse 1 (twice) instead of jumping on.
    await page.waitForFunction(() => window.__test.state().activeVerseKey === '1:2', null, { timeout: 10_000 });
    await page.evaluate(() => {
      const t = window.__test;
      t.player.pause();
      t.player.seekMs(0);
      t.samples = [];
      t.player.audio.addEventListener('timeupdate', () => t.samples.push(t.player.audio.currentTime));
      return t.player.togglePlay();
    });
    await page.waitForFunction(() => window.__test.samples.some((s) => s > 1.3), null, { timeout: 10_000 });
    const samples = await page.evaluate(() => window.__test.samples);
    const early = samples.slice(
      0,
      samples.findIndex((s) => s > 1.3),
    );
    assert.ok(
      early.some((s, i) => i > 0 && s < early[i - 1] - 0.5),
      `verse 1 was not repeated: ${early.join(' ')}`,
    );

    // ∞ while verse 2 plays: a seek into verse 3 stays there instead of snapping back.
    const beforeSeek = await markCount();
    await page.evaluate(() => {
      window.__test.player.setRepeatAyahCount(0);
      window.__test.player.seekMs(2400);
    });
    await page.waitForFunction((n) => window.__test.verseMarks.slice(n).includes('1:3') && window.__test.position() > 2.5, beforeSeek, {
      timeout: 10_000,
    });
    await context.close();
  });

  it('draws the player bar in English and Arabic', async () => {
    mkdirSync(artifacts, { recursive: true });
    for (const lang of ['en', 'ar']) {
      const context = await browser.newContext({ viewport: { width: 1100, height: 200 } });
      const page = await context.newPage();
      await page.goto(`${site.url}/?lang=${lang}&sleep=7&saved=1`);
      await page.evaluate(() => window.localStorage.clear());
      await page.waitForFunction(() => window.__test);
      await page.evaluate(async () => {
        const t = window.__test;
        t.player.setRepeatAyahCount(3);
        await t.play();
      });
      await page.waitForFunction(() => window.__test.state().activeVerseKey === '1:2', null, { timeout: 10_000 });
      await page.evaluate(() => window.__test.player.pause());
      const bar = page.locator('footer.player-bar');
      assert.equal(await bar.getAttribute('aria-label'), 'Recitation player');
      assert.equal(
        await page
          .locator('.player-bar-title')
          .textContent()
          .then((s) => s.endsWith('(1:2)')),
        true,
      );
      await bar.screenshot({ path: join(artifacts, `player-bar-${lang}.png`) });
      const narrow = await browser.newContext({ viewport: { width: 520, height: 220 } });
      const small = await narrow.newPage();
      await small.goto(`${site.url}/?lang=${lang}`);
      await small.waitForFunction(() => window.__test);
      await small.locator('footer.player-bar').screenshot({ path: join(artifacts, `player-bar-${lang}-narrow.png`) });
      await narrow.close();
      await context.close();
    }
  });
});
