// The IndoPak script in the native window, with the content service's IndoPak text for the
// verses its documentation shows: those verses are drawn in Nastaliq from the page's own shaping
// in Study, its word-by-word strip and on the listening stage; verses without IndoPak text, and
// a Mushaf page that holds any of them, keep the chosen font.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { documentedIndopakText } from '../../fake-service/data.mjs';
import { journeySkipReason } from '../lib/journeys.mjs';
import { noDisplayReason } from '../lib/webdriver.mjs';
import { Keys, startNativeJourney } from './journeys/nativeApp.mjs';

const indopakText = documentedIndopakText();
const noText = indopakText['1:1'] ? false : 'no IndoPak text for 1:1 (../shared/fixtures is absent)';
const j = journeySkipReason() || noText ? null : await startNativeJourney({ indopakText });
const skip = journeySkipReason() || noText || (j ? false : noDisplayReason);

// The faces the glyphs under `css` were drawn from, and the script the element is marked with.
const drawnWith = (css) => `const el = document.querySelector(${JSON.stringify(css)});
  if (!el) return null;
  const faces = [...el.querySelectorAll('svg.shaped-glyphs')].map((svg) => svg.dataset.face);
  return { script: el.closest('[data-script]')?.dataset.script ?? null, faces: [...new Set(faces)].sort() };`;

describe('the IndoPak script (native window)', { skip }, () => {
  let ui;

  before(async () => ({ ui } = await j.open()));
  after(() => j?.close(ui));

  it('draws the verse with IndoPak text in Nastaliq in Study and its strip, the others in the chosen font', async () => {
    await ui.click('button', 'Settings');
    await ui.click('button', 'Arabic & Script');
    await ui.click('button[role="combobox"]', 'Script');
    await ui.click('[role="option"]', 'IndoPak');
    await ui.click('[role="switch"]', 'Show word-by-word meanings');
    await ui.keys(Keys.Escape);
    await ui.nav('Quran');
    await ui.waitFor(`document.querySelector('h1')?.textContent === '1. Al-Fatihah'`);
    const shaped = (key) => `document.querySelector('[id="verse-${key}"] .verse-arabic')?.dataset.shaped === 'true'`;
    const stripShaped = (key) => `document.querySelectorAll('[id="verse-${key}"] .wbw-arabic svg.shaped-glyphs').length === 4`;
    await ui.waitFor(`${shaped('1:1')} && ${shaped('1:2')} && ${stripShaped('1:1')}`, { timeoutMs: 40_000 });
    assert.equal(
      await ui.js(`return document.querySelector('[id="verse-1:1"] .reader-word').textContent.trim()`),
      indopakText['1:1'].split(' ')[0],
    );
    assert.deepEqual(await ui.js(drawnWith('[id="verse-1:1"] .verse-arabic')), { script: 'indopak', faces: ['nastaliq'] });
    assert.deepEqual(await ui.js(drawnWith('[id="verse-1:1"] .wbw-strip')), { script: 'indopak', faces: ['nastaliq'] });
    assert.deepEqual(await ui.js(drawnWith('[id="verse-1:2"] .verse-arabic')), { script: null, faces: ['amiriQuran'] });
    await ui.js(`scrollTo(0, 0)`);
    await ui.shot('indopak-native-study');
  });

  it('keeps the chosen font on a Mushaf page that holds verses without IndoPak text', async () => {
    await ui.click('[aria-label="Reading mode"] button', 'Mushaf Flow');
    await ui.waitFor(`document.querySelector('.mushaf-folio.is-text')?.dataset.shaped === 'true'`, { timeoutMs: 40_000 });
    assert.deepEqual(await ui.js(drawnWith('.mushaf-folio .folio-lines')), { script: null, faces: ['amiriQuran'] });
    await ui.click('[aria-label="Reading mode"] button', 'Study');
    await ui.waitFor(`document.querySelector('[id="verse-1:1"]')`);
  });

  it('draws the stage’s verse in Nastaliq on the listening stage', async () => {
    await ui.nav('Listening');
    await ui.waitFor(
      `document.querySelector('.stage-focus')?.dataset.verseKey === '1:1' && document.querySelector('.stage-arabic')?.dataset.shaped === 'true'`,
      {
        timeoutMs: 40_000,
      },
    );
    assert.deepEqual(await ui.js(drawnWith('.stage-arabic')), { script: 'indopak', faces: ['nastaliq'] });
    await ui.shot('indopak-native-listening-stage');
  });
});
