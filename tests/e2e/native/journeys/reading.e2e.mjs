// Journey 2 in the native window: 2:255 from the search dialog opened with Ctrl+K, word-by-word
// and a footnoted translation, a footnote, copy, bookmark and note (both in the accounts file),
// then the Mushaf Flow and back to Study.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { Keys, readAccountsFile, startNativeJourney, until } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);
const active = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);
const V = '[id="verse-2:255"]';

describe('journey 2: reading 2:255 (native window)', { skip }, () => {
  let home;
  let ui;

  before(async () => ({ home, ui } = await j.open()));
  after(() => j?.close(ui));

  it('jumps to 2:255 from the search dialog opened with Ctrl+K', async () => {
    await ui.keys(Keys.Control, 'k');
    await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', '2:255');
    await ui.click('button', 'Jump to Al-Baqarah 2:255');
    await ui.waitFor(`document.querySelector('h1')?.textContent === '2. Al-Baqarah' && document.querySelector('${V}')`);
    await ui.waitFor('window.scrollY > 10000');
    // The window draws the verse from the page's own shaping, under the app's real page policy.
    await ui.waitFor(`document.querySelector('${V} .verse-arabic')?.dataset.shaped === 'true'`);
  });

  it('shows word-by-word meanings and a translation footnote', async () => {
    await ui.click('button', 'Settings');
    await ui.click('button', 'Arabic & Script');
    await ui.click('[role="switch"]', 'Show word-by-word meanings');
    await ui.click('button', 'Translations');
    await ui.click('label.settings-translation', /^Standard English Rendering/);
    await ui.keys(Keys.Escape);
    await ui.waitFor(`document.querySelector('${V} .wbw-strip')?.children.length > 40`);
    j.fake.clearRequests();
    await ui.js(`document.querySelector('${V}').scrollIntoView({ block: 'center' })`);
    // The strip's shaped drawing is checked in lazy-shaping.e2e.mjs, which holds the row in
    // place: the rows above grow here as they are laid out, and the window has no scroll anchoring.
    await ui.click(`${V} button`, 'Translation note 1');
    await ui.waitFor(`document.querySelector('${V} .footnote-text')?.textContent.trim().length > 0`);
    assert.ok(j.fake.requests.some((r) => r.path.startsWith('/api/v4/foot_notes/')));
    await ui.shot('journey2-native-word-by-word-footnote');
  });

  it('copies, bookmarks and annotates the verse', async () => {
    await ui.click(`${V} button`, 'Copy verse 2:255');
    await ui.waitFor(`/Copied|Clipboard/.test(document.querySelector('[role="status"]')?.textContent ?? '')`);
    assert.equal(await ui.js(`return document.querySelector('[role="status"]').textContent`), 'Copied: 2:255');
    await ui.click(`${V} button`, 'Bookmark verse 2:255');
    // The page first, so a failure tells a press that did not take from a save that did not land.
    await ui.waitFor(`document.querySelector('${V} button[aria-label="Bookmark verse 2:255"]')?.getAttribute('aria-pressed') === 'true'`);
    await until(() => active(readAccountsFile(home)).bookmarks.some((b) => b.verseKey === '2:255'), 'the bookmark in the file');
    await ui.click(`${V} button`, 'Tafsir & note 2:255');
    await ui.type('dialog textarea', null, 'The verse of the Throne.');
    await ui.click('dialog button', 'Save note');
    await ui.waitFor(`document.querySelector('[role="status"]')?.textContent?.includes('Saved note for 2:255')`);
    await until(() => active(readAccountsFile(home)).notes['2:255']?.text === 'The verse of the Throne.', 'the note in the file');
    await ui.shot('journey2-native-note-saved');
    await ui.keys(Keys.Escape);
  });

  it('switches to the Mushaf Flow and back to Study', async () => {
    await ui.click('[aria-label="Reading mode"] button', 'Mushaf Flow');
    await ui.waitFor(`document.querySelector('.mushaf-folio') && !document.querySelector('article[id^="verse-"]')`);
    await ui.shot('journey2-native-mushaf-flow');
    await ui.click('[aria-label="Reading mode"] button', 'Study');
    await ui.waitFor(`document.querySelector('${V}') && !document.querySelector('.mushaf-folio')`);
    await until(() => active(readAccountsFile(home)).settings.readerMode === 'study', 'the mode saved');
  });
});
