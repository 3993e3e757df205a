// Memorization mode in the native window, where the verse text is drawn from the page's own
// shaping: the veiled words keep the width of their drawn glyphs, the keys reveal them in both
// directions, and the line and the words do not move.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { readAccountsFile, startNativeJourney } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);
const active = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);
const LINE = '[id="verse-1:2"] .verse-arabic';
const ArrowLeft = '\uE012';
const ArrowRight = '\uE014';
const Enter = '\uE007';

describe('memorization mode (native window)', { skip }, () => {
  let home;
  let ui;
  /** The line before the mode was switched on. */
  let plain;
  const layout = () =>
    ui.js(
      `const line = document.querySelector(arguments[0]);
       return {
         height: line.getBoundingClientRect().height,
         widths: [...line.querySelectorAll('.reader-word')].map((w) => Math.round(w.getBoundingClientRect().width * 10) / 10),
       };`,
      [LINE],
    );
  const hiddenWords = () => ui.js(`return document.querySelectorAll(arguments[0] + ' .reader-word .hifz-veil').length`, [LINE]);

  before(async () => {
    ({ home, ui } = await j.open());
    await ui.nav('Quran');
    // This engine draws the verses from their shaping.
    await ui.find(`${LINE}[data-shaped="true"]`, null);
  });
  after(() => j?.close(ui));

  it('veils the shaped words at their width and reveals them both ways without moving the line', async () => {
    plain = await layout();
    const total = plain.widths.length;
    await ui.click('button', 'Memorization mode');
    await ui.find(`${LINE} .hifz-veil`, null, { visibleOnly: false });
    assert.equal(await hiddenWords(), total);
    const drawn = await ui.js(`return document.querySelectorAll(arguments[0] + ' .hifz-veil .hifz-ink svg.shaped-glyphs').length`, [LINE]);
    assert.equal(drawn, total);
    assert.deepEqual(await layout(), plain);

    await ui.js(`document.querySelector(arguments[0]).focus()`, [LINE]);
    await ui.keys(ArrowLeft);
    await ui.keys(ArrowLeft);
    assert.equal(await hiddenWords(), total - 2);
    await ui.keys(ArrowRight);
    assert.equal(await hiddenWords(), total - 1);
    await ui.keys(Enter);
    assert.equal(await hiddenWords(), total - 2);
    assert.deepEqual(await layout(), plain);
    await ui.shot('native-memorization');
    assert.equal(active(readAccountsFile(home)).settings.memorize, true);
  });

  it('shows the text as before once switched off', async () => {
    await ui.click('button', 'Memorization mode');
    await ui.waitFor(`document.querySelectorAll('.hifz-veil').length === 0`);
    assert.deepEqual(await layout(), plain);
    assert.equal(active(readAccountsFile(home)).settings.memorize, false);
  });
});
