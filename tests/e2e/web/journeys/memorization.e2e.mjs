// Memorization mode in the web page: the words of a verse hide behind veils as wide as they are,
// come back one by one with the keys in both directions without the page moving, stay out of
// the accessibility tree until shown, and "listen, then reveal" plays one verse and waits.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { closeWebJourney, nav, openWebJourney, shot, storedAccounts } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();
const activeProfile = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);

/** Where the verse's line and the next row sit, and how wide each word is. */
function layoutOf([key, next]) {
  const line = document.getElementById(`verse-${key}`).querySelector('.verse-arabic');
  const box = line.getBoundingClientRect();
  return {
    lineHeight: box.height,
    nextTop: document.getElementById(`verse-${next}`).getBoundingClientRect().top - box.top,
    widths: [...line.querySelectorAll('.reader-word')].map((w) => Math.round(w.getBoundingClientRect().width * 10) / 10),
  };
}

describe('memorization mode (web page)', { skip }, () => {
  let j;
  let context;
  let page;
  const line = () => page.locator('[id="verse-2:2"] .verse-arabic');
  const hiddenWords = () => line().locator('.reader-word .hifz-veil').count();
  const layout = () => page.evaluate(layoutOf, ['2:2', '2:3']);

  before(async () => {
    ({ j, context, page } = await openWebJourney());
    await nav(page, 'Quran').click();
    await page.getByRole('button', { name: 'Next surah' }).click();
    await page.getByRole('heading', { level: 1, name: '2. Al-Baqarah' }).waitFor();
    await page.locator('[id="verse-2:3"]').waitFor();
  });

  after(() => closeWebJourney(j, context));

  it('hides the words at their width and reveals them word by word both ways, the layout unmoved', async () => {
    const plain = await layout();
    const words = await line().locator('.reader-word').allTextContents();
    assert.ok(words.length >= 4, `2:2 has its words: ${words.length}`);

    await page.getByRole('button', { name: 'Memorization mode', exact: true }).click();
    await line().locator('.hifz-veil').first().waitFor();
    assert.equal(await hiddenWords(), words.length);
    // The mode's verse actions may take room in the row's head; the words take none.
    const hidden = await layout();
    assert.deepEqual(hidden.widths, plain.widths);
    assert.equal(hidden.lineHeight, plain.lineHeight);
    // Nothing of the verse reaches the accessibility tree while it is hidden.
    assert.doesNotMatch(await line().ariaSnapshot(), new RegExp(words[0].trim()));

    await line().focus();
    // The verse runs right to left: ← shows the next word, → takes it back, Enter shows one too.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await hiddenWords(), words.length - 2);
    assert.deepEqual(await layout(), hidden);
    const snapshot = await line().ariaSnapshot();
    assert.match(snapshot, new RegExp(words[0].trim()));
    assert.match(snapshot, new RegExp(words[1].trim()));
    assert.doesNotMatch(snapshot, new RegExp(words[2].trim()));
    await page.keyboard.press('ArrowRight');
    assert.equal(await hiddenWords(), words.length - 1);
    await page.keyboard.press('Enter');
    assert.equal(await hiddenWords(), words.length - 2);
    // The arrows stayed on the line: the recitation was not stepped.
    assert.equal(await page.locator('[data-active-verse="true"]').count(), 0);
    await page.keyboard.press('End');
    assert.equal(await hiddenWords(), 0);
    assert.deepEqual(await layout(), hidden);
    await page.keyboard.press('Home');
    assert.equal(await hiddenWords(), words.length);

    // A click on any hidden word shows the next one in order.
    await line().locator('.reader-word').nth(3).click();
    assert.equal(await line().locator('.reader-word').nth(0).locator('.hifz-veil').count(), 0);
    assert.equal(await line().locator('.reader-word').nth(3).locator('.hifz-veil').count(), 1);
    await page.getByRole('button', { name: 'First-letter hints' }).click();
    await line().locator('.hifz-hint').first().waitFor();
    assert.deepEqual(await layout(), hidden);
    await shot(page, 'memorization-study', { readme: 'memorization' });

    const doc = await storedAccounts(page);
    assert.deepEqual([activeProfile(doc).settings.memorize, activeProfile(doc).settings.memorizeHints], [true, true]);
  });

  it('marks a verse as memorized and counts it in the account view', async () => {
    await page.getByRole('button', { name: 'Memorized verse 2:2', exact: true }).click();
    await page.waitForFunction(() => {
      const doc = JSON.parse(window.localStorage.getItem('miraq:accounts_v1'));
      return doc.profiles.find((p) => p.id === doc.activeProfileId).memorizedAyahs?.includes('2:2');
    });
    await nav(page, 'Account').click();
    const stat = page.locator('.accounts-stat', { hasText: 'Memorized verses' });
    assert.equal((await stat.locator('.accounts-stat-value').textContent()).trim(), '1');
    await nav(page, 'Quran').click();
  });

  it('on the stage, reveals with the shortcut and listens to one verse, then waits to reveal it', async () => {
    await nav(page, 'Listening').click();
    const stage = page.locator('section.listening-stage');
    const focus = stage.locator('.stage-focus');
    await focus.locator('.hifz-veil').first().waitFor();
    const key = await focus.getAttribute('data-verse-key');
    const total = await focus.locator('.stage-word').count();
    const height = await focus.evaluate((el) => el.getBoundingClientRect().height);
    await page.locator('body').click({ position: { x: 2, y: 2 } });
    await page.keyboard.press('w');
    assert.equal(await focus.locator('.stage-word .hifz-veil').count(), total - 1);
    // The same to a rounding of the engine's layout units.
    const revealedHeight = await focus.evaluate((el) => el.getBoundingClientRect().height);
    assert.ok(Math.abs(revealedHeight - height) < 0.1, `${height} → ${revealedHeight}`);

    await stage.getByRole('button', { name: 'Listen, then reveal' }).click();
    await stage.getByRole('button', { name: 'Pause', exact: true }).waitFor({ timeout: 30_000 });
    assert.equal(await focus.locator('.stage-word .hifz-veil').count(), total);
    await stage.getByRole('button', { name: 'Play surah' }).waitFor({ timeout: 30_000 });
    // One verse heard, the same verse still shown and hidden, and the user asked to recite.
    assert.equal(await stage.locator('.stage-focus').getAttribute('data-verse-key'), key);
    assert.equal(await stage.getByRole('status').filter({ hasText: 'Recite the verse, then reveal it' }).count(), 1);
    await page.keyboard.press('v');
    assert.equal(await stage.locator('.stage-word .hifz-veil').count(), 0);
    // Recited and shown: the one-verse range is gone.
    await stage.getByRole('button', { name: 'Repeat these verses' }).waitFor();
    await shot(page, 'memorization-stage');
  });

  it('switches off with H and shows the text as before', async () => {
    await page.keyboard.press('h');
    const stage = page.locator('section.listening-stage');
    await stage.locator('.hifz-veil').first().waitFor({ state: 'detached' });
    await nav(page, 'Quran').click();
    await page.locator('[id="verse-2:2"]').waitFor();
    assert.equal(await page.locator('.hifz-veil').count(), 0);
    assert.equal(await page.locator('[data-action="reveal-verse"]').count(), 0);
  });
});
