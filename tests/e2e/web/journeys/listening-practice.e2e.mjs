// Listening practice in the web page, on the fake's generated recitation of chapter 2 (one tone
// per verse, timings true): at 1.5× each verse is marked within 150 ms of its start in media
// time, a range 2:1–2:3 heard twice plays 1, 2, 3, 1, 2, 3 and stops, a 2 s pause after a
// verse lasts 2 s with the finished verse still shown, and Mushaf Flow keeps the word in view.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { closeWebJourney, nav, openApp, openWebJourney, shot, storedAccounts, untilVerseMarked } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();
const activeProfile = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);

/** Keeps the recitation's media element (the one that loads metadata only) as window.__recitation. */
function captureRecitation() {
  const play = window.HTMLMediaElement.prototype.play;
  window.HTMLMediaElement.prototype.play = function playAndKeep(...args) {
    if (this.preload === 'metadata' && window.__recitation !== this) {
      window.__recitation = this;
      window.__mediaEvents = [];
      for (const type of ['play', 'pause']) {
        this.addEventListener(type, () => {
          const shown = document.querySelector('.stage-focus')?.getAttribute('data-verse-key') ?? null;
          window.__mediaEvents.push({ type, at: window.performance.now(), shown });
        });
      }
    }
    return play.apply(this, args);
  };
}

describe('listening practice (web page)', { skip }, () => {
  let j;
  let context;
  let page;
  let timings = null;
  const stage = () => page.locator('section.listening-stage');
  const choose = async (picker, option) => {
    await stage().getByRole('combobox', { name: picker, exact: true }).click();
    await stage().getByRole('option', { name: option, exact: true }).click();
  };
  const startOf = (key) => timings.find((t) => t.verse_key === key).timestamp_from;

  before(async () => {
    ({ j, context, page } = await openWebJourney({ open: false }));
    await context.addInitScript(captureRecitation);
    page.on('response', async (response) => {
      if (!/\/chapter_recitations\/[^/]+\/2\b/.test(response.url())) return;
      const body = await response.json().catch(() => null);
      if (body?.audio_file?.timestamps) timings = body.audio_file.timestamps;
    });
    await openApp(page, `${j.site.url}/`);
    await nav(page, 'Quran').click();
    await page.getByRole('heading', { level: 1, name: '1. Al-Fatihah' }).waitFor();
    await page.getByRole('button', { name: 'Next surah' }).click();
    await page.getByRole('heading', { level: 1, name: '2. Al-Baqarah' }).waitFor();
  });

  after(() => closeWebJourney(j, context));

  it('at 1.5× marks each verse within 150 ms of its start, pitch kept, the speed kept in the profile', async () => {
    await nav(page, 'Listening').click();
    await choose('Recitation speed', '1.5×');
    await page.waitForFunction(() => {
      const doc = JSON.parse(window.localStorage.getItem('miraq:accounts_v1'));
      return doc.profiles.find((p) => p.id === doc.activeProfileId).settings.playbackSpeed === 1.5;
    });
    await nav(page, 'Quran').click();
    await page.evaluate(() => {
      window.__marks = [];
      new window.MutationObserver((changes) => {
        for (const c of changes) {
          if (c.target.getAttribute('data-active-verse') !== 'true') continue;
          window.__marks.push({ key: c.target.id.replace('verse-', ''), mediaMs: (window.__recitation?.currentTime ?? NaN) * 1000 });
        }
      }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['data-active-verse'] });
    });
    await page.getByRole('button', { name: 'Play surah' }).click();
    await untilVerseMarked(page, '2:7', 30_000);
    // The reader followed the recitation past its own play button: the dock keeps pause on screen.
    const dock = page.getByRole('group', { name: 'Listening controls' });
    await dock.waitFor();
    await dock.getByRole('button', { name: 'Pause' }).click();
    await page.locator('.reader-actions').getByRole('button', { name: 'Play surah' }).waitFor();
    await dock.waitFor({ state: 'detached' });
    const media = await page.evaluate(() => ({ rate: window.__recitation.playbackRate, pitch: window.__recitation.preservesPitch }));
    assert.deepEqual(media, { rate: 1.5, pitch: true });
    assert.ok(timings, 'the recitation of chapter 2 came with its timings');
    const marks = await page.evaluate(() => window.__marks);
    for (const key of ['2:2', '2:3', '2:4', '2:5', '2:6', '2:7']) {
      const mark = marks.find((m) => m.key === key);
      assert.ok(mark, `${key} marked: ${JSON.stringify(marks)}`);
      const late = mark.mediaMs - startOf(key);
      assert.ok(late >= -5 && late < 150, `${key} marked ${late.toFixed(0)} ms after its start`);
    }
  });

  it('repeats the range 2:1–2:3 twice, exactly, then stops', async () => {
    await nav(page, 'Listening').click();
    await choose('From', '2:1');
    await choose('To', '2:3');
    await choose('Times', '2×');
    await page.evaluate(() => {
      window.__shown = [];
      new window.MutationObserver((changes) => {
        for (const c of changes) {
          for (const node of c.addedNodes) {
            if (node.nodeType === 1 && node.matches('.stage-focus')) window.__shown.push(node.getAttribute('data-verse-key'));
          }
        }
      }).observe(document.querySelector('.stage-hero'), { childList: true, subtree: true });
    });
    await stage().getByRole('button', { name: 'Repeat these verses' }).click();
    await stage()
      .getByRole('button', { name: /Stop repeating/ })
      .waitFor();
    await stage().getByRole('button', { name: 'Pause', exact: true }).waitFor();
    await stage().getByRole('button', { name: 'Play surah' }).waitFor({ timeout: 30_000 });
    await shot(page, 'listening-practice-range', { readme: 'listening-practice' });
    // Nothing more plays after the stop.
    const stoppedAt = await page.evaluate(() => window.__recitation.currentTime);
    await page.waitForTimeout(700);
    assert.equal(await page.evaluate(() => window.__recitation.paused), true);
    assert.equal(await page.evaluate(() => window.__recitation.currentTime), stoppedAt);
    assert.deepEqual(await page.evaluate(() => window.__shown), ['2:1', '2:2', '2:3', '2:1', '2:2', '2:3']);
    await stage()
      .getByRole('button', { name: /Stop repeating/ })
      .click();
    await stage().getByRole('button', { name: 'Repeat these verses' }).waitFor();
  });

  it('pauses 2 s after a verse with the verse still shown, then plays on', async () => {
    await choose('Recitation speed', '1×');
    await choose('Gap after verse', 'Gap after verse: 2 s');
    await choose('Play from', '2:1');
    await page.evaluate(() => (window.__mediaEvents = []));
    await stage().getByRole('button', { name: 'Play from 2:1' }).click();
    await page.waitForFunction(() => window.__mediaEvents.filter((e) => e.type === 'play').length >= 2, null, { timeout: 30_000 });
    await stage().getByRole('button', { name: 'Pause', exact: true }).click();
    const events = await page.evaluate(() => window.__mediaEvents);
    const pause = events.find((e) => e.type === 'pause');
    const resume = events.find((e) => e.type === 'play' && e.at > pause.at);
    const gap = resume.at - pause.at;
    assert.ok(Math.abs(gap - 2000) <= 300, `paused ${gap.toFixed(0)} ms: ${JSON.stringify(events)}`);
    assert.equal(pause.shown, '2:1');
    assert.equal(resume.shown, '2:1');
    assert.equal(activeProfile(await storedAccounts(page)).settings.pauseBetweenVerses, 2);
  });

  it('in Mushaf Flow keeps the recited word in the window as the pages go by', async () => {
    await choose('Gap after verse', 'Gap after verse: Off');
    await choose('Recitation speed', '2×');
    await nav(page, 'Quran').click();
    await page.getByRole('group', { name: 'Reading mode' }).getByRole('button', { name: 'Mushaf Flow' }).click();
    await page.locator('.reader-actions').getByRole('button', { name: 'Play surah' }).click();
    const sample = () =>
      page.evaluate(async () => {
        const frame = () => new Promise((done) => window.requestAnimationFrame(done));
        // Between two verses no word is marked (the gap after each tone): a sample waits up to a
        // second for the next mark, so only a recitation that stopped marking counts as unmarked.
        const marking = window.performance.now() + 1000;
        let word = document.querySelector('[data-active-word="true"]');
        while (!word && window.performance.now() < marking) {
          await frame();
          word = document.querySelector('[data-active-word="true"]');
        }
        if (!word) return null;
        const inView = () => {
          const r = word.getBoundingClientRect();
          return r.bottom > 0 && r.top < window.innerHeight;
        };
        // A word just out of view may be the follow's smooth scroll still under way: give it time.
        const until = window.performance.now() + 3000;
        while (!inView() && window.performance.now() < until) await frame();
        return { key: word.closest('[data-page]')?.getAttribute('data-page'), inView: inView() };
      });
    // Sampled once a second from the first marked word until the recitation has crossed a page,
    // however long a busy machine takes to get there.
    await page.locator('[data-active-word="true"]').first().waitFor({ timeout: 30_000 });
    const samples = [];
    const pagesSeen = () => new Set(samples.filter(Boolean).map((s) => s.key)).size;
    while (samples.length < 60 && (samples.length < 8 || pagesSeen() < 2)) {
      samples.push(await sample());
      await page.waitForTimeout(1000);
    }
    await page.getByRole('group', { name: 'Listening controls' }).getByRole('button', { name: 'Pause' }).click();
    const marked = samples.filter(Boolean);
    assert.ok(marked.length >= samples.length * 0.75, JSON.stringify(samples));
    assert.ok(pagesSeen() >= 2, `the recitation crossed a page: ${JSON.stringify(samples)}`);
    assert.deepEqual(
      marked.filter((s) => !s.inView),
      [],
      JSON.stringify(samples),
    );
  });
});
