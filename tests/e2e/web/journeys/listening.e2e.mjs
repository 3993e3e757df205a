// Journey 3 in the web page: chapter 1 played from the reader with the fake's generated
// recitation (one 600 ms tone per verse), the marks following verse and word, each verse twice
// with repeat 2×, a sleep timer, the listening stage with an ambient preset, and after a restart
// the player resumes where it was paused.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { closeWebJourney, nav, openWebJourney, shot, storedAccounts, untilVerseMarked } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();
const activeProfile = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);

/** Records, in the page, each element as it is marked active: [kind, verse row id, element number]. */
function recordMarks(page) {
  return page.evaluate(() => {
    const ids = new WeakMap();
    let next = 0;
    window.__marks = [];
    new window.MutationObserver((changes) => {
      for (const c of changes) {
        const el = c.target;
        if (el.getAttribute(c.attributeName) !== 'true') continue;
        if (!ids.has(el)) ids.set(el, next++);
        const row = el.closest('[id^="verse-"]');
        window.__marks.push([c.attributeName === 'data-active-verse' ? 'verse' : 'word', row?.id ?? null, ids.get(el)]);
      }
    }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['data-active-verse', 'data-active-word'] });
  });
}

describe('journey 3: listening (web page)', { skip }, () => {
  let j;
  let context;
  let page;
  const bar = () => page.getByRole('contentinfo', { name: 'Recitation player' });

  before(async () => ({ j, context, page } = await openWebJourney()));

  after(() => closeWebJourney(j, context));

  it('sets repeat 2×, a sleep timer and an ambient preset on the listening stage', async () => {
    await nav(page, 'Listening').click();
    await bar().waitFor();
    const repeat = bar().getByRole('button', { name: 'Repeat' });
    await repeat.click();
    assert.equal(await repeat.getAttribute('aria-pressed'), 'true');
    assert.match(await repeat.textContent(), /2/);
    await bar().getByRole('combobox', { name: 'Sleep timer' }).click();
    await page.getByRole('option', { name: '10m timer' }).click();
    await page.getByRole('button', { name: 'Soft Rain' }).click();
    assert.equal(await page.getByRole('button', { name: 'Soft Rain' }).getAttribute('aria-pressed'), 'true');
    await page.waitForFunction(() => {
      const doc = JSON.parse(window.localStorage.getItem('miraq:accounts_v1'));
      return doc.profiles.find((p) => p.id === doc.activeProfileId).settings.ambientSound === 'rain';
    });
    await shot(page, 'journey3-listening-stage');
  });

  it('plays chapter 1 from the reader, following verse and word, each verse twice', async () => {
    await nav(page, 'Quran').click();
    await page.getByRole('heading', { level: 1, name: '1. Al-Fatihah' }).waitFor();
    await recordMarks(page);
    await page.getByRole('button', { name: 'Play surah' }).click();
    await untilVerseMarked(page, '1:3', 20_000);
    await shot(page, 'journey3-reader-following');
    const marks = await page.evaluate(() => window.__marks);
    const verses = marks.filter((m) => m[0] === 'verse').map((m) => m[1]);
    assert.deepEqual([...new Set(verses)].slice(0, 3), ['verse-1:1', 'verse-1:2', 'verse-1:3']);
    // Repeat 2×: the first word of 1:1 is marked again after the verse's last word, before 1:2.
    const words = marks.filter((m) => m[0] === 'word');
    const firstOfVerse1 = words.find((m) => m[1] === 'verse-1:1')[2];
    const beforeVerse2 = words.slice(
      0,
      words.findIndex((m) => m[1] === 'verse-1:2'),
    );
    const again = beforeVerse2.filter((m) => m[2] === firstOfVerse1).length;
    assert.equal(again, 2, JSON.stringify(beforeVerse2));
    assert.ok(new Set(beforeVerse2.map((m) => m[2])).size >= 3, 'several words of 1:1 marked in turn');
  });

  it('resumes at the paused position after a restart', async () => {
    await page.locator('.reader-actions').getByRole('button', { name: 'Pause' }).click();
    await page.getByRole('button', { name: 'Play surah' }).waitFor();
    await page.reload();
    await page.locator('nav').first().waitFor();
    const session = await page.evaluate(() => JSON.parse(window.localStorage.getItem('miraq:playback-session')));
    assert.equal(session.chapterId, 1);
    assert.ok(session.currentTimeMs > 1500, JSON.stringify(session));
    await nav(page, 'Listening').click();
    const position = bar().getByRole('slider', { name: 'Audio position' });
    await page.waitForFunction(
      (ms) => Math.abs(Number(document.querySelector('input[aria-label="Audio position"]')?.value) - ms) < 50,
      session.currentTimeMs,
    );
    await bar().getByRole('button', { name: 'Play' }).click();
    await page.waitForFunction(
      (ms) => Number(document.querySelector('input[aria-label="Audio position"]').value) > ms + 200,
      session.currentTimeMs,
    );
    assert.ok(Number(await position.inputValue()) > session.currentTimeMs, 'went on from the saved position, not from 0');
    await shot(page, 'journey3-resumed');
    assert.equal(activeProfile(await storedAccounts(page)).settings.ambientSound, 'rain');
  });
});
