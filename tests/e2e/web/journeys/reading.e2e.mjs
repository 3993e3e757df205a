// Journey 2 in the web page: 2:255 opened from the search dialog (Ctrl+K), word-by-word and a
// translation with footnotes switched on, a footnote opened, the verse copied, bookmarked and
// given a note, then the Mushaf Flow and back to Study.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { closeWebJourney, openWebJourney, shot, storedAccounts } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();
const activeProfile = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);

describe('journey 2: reading 2:255 (web page)', { skip }, () => {
  let j;
  let context;
  let page;
  const verse = () => page.locator('[id="verse-2:255"]');

  before(async () => ({ j, context, page } = await openWebJourney()));

  after(() => closeWebJourney(j, context));

  it('jumps to 2:255 from the search dialog', async () => {
    await page.keyboard.press('Control+K');
    const search = page.getByRole('searchbox', { name: 'Jump to surah, 2:255, or search verses' });
    await search.fill('2:255');
    await page.getByRole('button', { name: 'Jump to Al-Baqarah 2:255' }).click();
    await page.getByRole('heading', { level: 1, name: '2. Al-Baqarah' }).waitFor();
    await verse().waitFor();
    // The reader heads for the verse, far down the chapter.
    await page.waitForFunction(() => window.scrollY > 10_000);
  });

  it('lands with 2:255 in the window', async () => {
    await page
      .waitForFunction(
        () => {
          const r = document.getElementById('verse-2:255')?.getBoundingClientRect();
          return r && r.top < window.innerHeight && r.bottom > 0;
        },
        null,
        { timeout: 5_000 },
      )
      .finally(() => shot(page, 'journey2-jump-2-255'));
  });

  it('shows word-by-word meanings and a translation footnote', async () => {
    await page.getByRole('button', { name: 'Settings' }).click();
    await page.getByRole('button', { name: 'Arabic & Script' }).click();
    await page.getByRole('switch', { name: 'Show word-by-word meanings' }).click();
    await page.getByRole('button', { name: 'Translations', exact: true }).click();
    await page.getByRole('checkbox', { name: /^Standard English Rendering/ }).check();
    await page.keyboard.press('Escape');
    const strip = verse().getByRole('group', { name: /word/i });
    await strip.waitFor();
    assert.ok((await strip.locator('> *').count()) > 40, 'one cell per word of the verse');
    j.fake.clearRequests();
    const ref = verse().getByRole('button', { name: 'Translation note 1' });
    await ref.click();
    const note = verse().locator('.footnote-region');
    await note.waitFor();
    assert.match(await note.locator('.footnote-title').textContent(), /^Translation note \(1\)$/);
    assert.ok((await note.locator('.footnote-text').textContent()).trim().length > 0);
    assert.ok(
      j.fake.requests.some((r) => r.path.startsWith('/api/v4/foot_notes/')),
      'footnote asked of the service',
    );
    await verse().scrollIntoViewIfNeeded();
    await shot(page, 'journey2-word-by-word-footnote');
  });

  it('copies, bookmarks and annotates the verse', async () => {
    await verse().getByRole('button', { name: 'Copy verse' }).click();
    await page
      .getByRole('status')
      .filter({ hasText: /Copied/ })
      .waitFor();
    const arabic = await page.evaluate(() => {
      const el = document.getElementById('verse-2:255');
      return [...el.querySelectorAll('[lang="ar"], .verse-arabic, [dir="rtl"]')]
        .map((n) => n.textContent.trim())
        .find((t) => t.length > 100);
    });
    const copied = await page.evaluate(() => window.navigator.clipboard.readText());
    assert.ok(arabic, 'the verse has its Arabic line');
    assert.ok(copied.includes('2:255'), copied.slice(0, 200));
    assert.ok(copied.replace(/\s+/g, '').includes(arabic.replace(/[\s﴾﴿٠-٩]+/g, '').slice(0, 60)), 'the Arabic text is in the copy');

    await verse().getByRole('button', { name: 'Bookmark verse' }).click();
    await page.waitForFunction(() => {
      const doc = JSON.parse(window.localStorage.getItem('miraq:accounts_v1'));
      const p = doc.profiles.find((x) => x.id === doc.activeProfileId);
      return p.bookmarks.some((b) => b.verseKey === '2:255');
    });

    await verse().getByRole('button', { name: 'Tafsir & note' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.locator('textarea').fill('The verse of the Throne: read after every prayer.');
    await dialog.getByRole('button', { name: 'Save note' }).click();
    await page.getByRole('status').filter({ hasText: 'Saved note for 2:255' }).waitFor();
    const notes = activeProfile(await storedAccounts(page)).notes;
    assert.equal(notes['2:255']?.text, 'The verse of the Throne: read after every prayer.', JSON.stringify(notes));
    await shot(page, 'journey2-note-saved');
    if (await dialog.isVisible()) await page.keyboard.press('Escape');
  });

  it('switches to the Mushaf Flow and back to Study', async () => {
    const modes = page.getByRole('group', { name: 'Reading mode' });
    await modes.getByRole('button', { name: 'Mushaf Flow' }).click();
    await page.locator('.mushaf-folio').first().waitFor();
    assert.equal(await page.locator('article[id^="verse-"]').count(), 0);
    await shot(page, 'journey2-mushaf-flow');
    await modes.getByRole('button', { name: 'Study' }).click();
    await verse().waitFor();
    assert.equal(await page.locator('.mushaf-folio').count(), 0);
    const settings = activeProfile(await storedAccounts(page)).settings;
    assert.equal(settings.readerMode, 'study');
    assert.equal(settings.showWordByWord, true);
  });
});
