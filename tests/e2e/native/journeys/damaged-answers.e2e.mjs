// Malformed answers of the content service in the native window: a verse list with a null
// record or words that are a text, a chapter list with a null entry or of 200,000 entries.
// Each counts as a failed request, so the reader shows the built-in text with its header, and
// nothing malformed is kept for later.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { Keys, startNativeJourney } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);

async function jumpTo(ui, verseKey, button, title) {
  await ui.keys(Keys.Control, 'k');
  await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', verseKey);
  await ui.click('button', button);
  await ui.waitFor(
    `document.querySelector('h1')?.textContent === ${JSON.stringify(title)} && document.querySelectorAll('.verse-row').length > 0`,
  );
  assert.equal(await ui.js(`return document.querySelector('.shell-recovery')?.textContent ?? null`), null);
}

describe('malformed service answers (native window)', { skip }, () => {
  let ui;
  after(async () => {
    j?.fake.clearFaults();
    await j?.close(ui);
  });

  it('reads from the built-in text when verse records or the chapter list are malformed', async () => {
    j.fake.setFault('/api/v4/chapters', { json: { chapters: [null] } });
    j.fake.setFault('/api/v4/verses/by_chapter/2', { json: { verses: [null] } });
    j.fake.setFault('/api/v4/verses/by_chapter/3', {
      json: { verses: [{ id: 294, verse_number: 1, verse_key: '3:1', text_uthmani: 'x', words: 'x' }] },
    });
    ({ ui } = await j.open());
    await ui.nav('Quran');
    await ui.waitFor(
      `document.querySelector('h1')?.textContent === '1. Al-Fatihah' && document.querySelectorAll('.verse-row').length === 7`,
    );
    await jumpTo(ui, '2:255', 'Jump to Al-Baqarah 2:255', '2. Al-Baqarah');
    await ui.waitFor(`document.getElementById('verse-2:255')`);
    await jumpTo(ui, '3:1', "Jump to Ali 'Imran 3:1", "3. Ali 'Imran");
    // The built-in chapter, not the answer's one record.
    await ui.waitFor(`document.querySelectorAll('.verse-row').length > 1`);
    const cached = await ui.js(`return localStorage.getItem('miraq-chapters-en')`);
    assert.ok(cached === null || !cached.includes('null'), 'the malformed list is not kept');
    await ui.shot('damaged-answers-reader');
    await ui.close();
    ui = null;
  });

  it('refuses a chapter list of 200,000 entries and opens the Quran view from the built-in list', async () => {
    const entry = { id: 1, name_simple: 'Al-Fatihah', name_arabic: 'x', verses_count: 7, revelation_place: 'makkah' };
    j.fake.clearFaults();
    j.fake.setFault('/api/v4/chapters', { json: { chapters: Array.from({ length: 200_000 }, () => entry) } });
    ({ ui } = await j.open());
    await ui.nav('Quran');
    await ui.waitFor(
      `document.querySelector('h1')?.textContent === '1. Al-Fatihah' && document.querySelectorAll('.verse-row').length === 7`,
    );
    // The surah drawer lists the built-in 114, not the answer's entries.
    await ui.waitFor(`document.querySelectorAll('ul[data-list="surahs"] .drawer-row').length === 114`);
  });
});
