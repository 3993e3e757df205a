// Journey 4 in the web page: chapter 1 and juz 30 saved for a reciter, then the content
// service gone and the browser offline; after a restart (the page now from the service worker)
// the offline banner shows, the drawer filters to saved audio, chapter 1 plays from the vault,
// an unsaved chapter reads from the built-in text, and tafsir says it cannot load offline.
/* global navigator */
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { closeWebJourney, nav, openWebJourney, shot, untilVerseMarked } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();
const JUZ_30 = Array.from({ length: 37 }, (_, i) => 78 + i);

describe('journey 4: offline (web page)', { skip }, () => {
  let j;
  let context;
  let page;

  before(async () => {
    ({ j, context, page } = await openWebJourney({ context: { serviceWorkers: 'allow' } }));
    await page.evaluate(() => navigator.serviceWorker.ready);
  });

  after(() => closeWebJourney(j, context));

  async function download(scopeChoice) {
    await page.getByRole('button', { name: 'Settings' }).click();
    const dialog = page.getByRole('dialog', { name: 'Settings' });
    await dialog.getByRole('button', { name: 'Offline', exact: true }).click();
    await scopeChoice(dialog);
    const start = dialog.getByRole('button', { name: /^Download for offline/ });
    await start.click();
    await page.waitForFunction(
      () => {
        const b = [...document.querySelectorAll('.settings-download')][0];
        return b && !b.disabled;
      },
      null,
      { timeout: 120_000 },
    );
    await page.keyboard.press('Escape');
  }

  it('saves chapter 1 and juz 30 for the selected reciter', async () => {
    await download(async () => {});
    await page
      .getByRole('status')
      .filter({ hasText: /^Saved offline: 1 \(/ })
      .waitFor();
    await download(async (dialog) => {
      await dialog.getByRole('button', { name: 'Specific Juz' }).click();
      await dialog.getByRole('combobox', { name: 'Specific Juz' }).click();
      await page.getByRole('option', { name: 'Juz 30', exact: true }).click();
    });
    const audioRequests = j.fake.requests.filter((r) => r.path.endsWith('.mp3') && r.path.startsWith('/qdc/'));
    const chapters = new Set(audioRequests.map((r) => Number(r.path.match(/(\d+)\.mp3$/)[1])));
    assert.deepEqual(
      [...chapters].sort((a, b) => a - b),
      [1, ...JUZ_30],
    );
    // Online once more under the worker, so the script and styles are in its cache.
    await page.reload();
    await page.locator('nav').first().waitFor();
  });

  it('after a restart without the service: banner, audio filter, saved audio, built-in text, tafsir message', async () => {
    await j.fake.goAway();
    await context.setOffline(true);
    await page.reload();
    await page.getByText('You are offline. Showing saved Surahs, audio, and local data.').waitFor();
    await shot(page, 'journey4-offline-home');

    await nav(page, 'Quran').click();
    await page.getByRole('heading', { level: 1, name: '1. Al-Fatihah' }).waitFor();
    await page.getByRole('button', { name: 'Select surah' }).click();
    const drawer = page.getByRole('dialog', { name: 'Select surah' });
    const audioFilter = drawer.getByRole('button', { name: 'Audio (38)' });
    assert.equal(await audioFilter.getAttribute('aria-pressed'), 'true');
    const listed = (await drawer.getByRole('listitem').allTextContents()).map((t) => Number(t.match(/^\d+/)[0]));
    assert.deepEqual(listed, [1, ...JUZ_30]);
    await shot(page, 'journey4-drawer-audio-filter');
    await page.keyboard.press('Escape');

    // The saved chapter plays from the vault: a blob URL, and the marks move.
    await page.getByRole('button', { name: 'Play surah' }).click();
    await untilVerseMarked(page, '1:2', 20_000);
    await page.locator('.reader-actions').getByRole('button', { name: 'Pause' }).click();

    // An unsaved chapter reads from the built-in text.
    await page.getByRole('button', { name: 'Next surah' }).click();
    await page.getByRole('heading', { level: 1, name: '2. Al-Baqarah' }).waitFor();
    const arabic = await page.locator('[id="verse-2:2"]').textContent();
    assert.match(arabic, /[\u0600-\u06ff]{3}/);
    assert.doesNotMatch(await page.locator('main').textContent(), /Unable to load surah/);

    // Without the page fonts (never fetched online) the Mushaf Flow sets the built-in text.
    const modes = page.getByRole('group', { name: 'Reading mode' });
    await modes.getByRole('button', { name: 'Mushaf Flow' }).click();
    await page.locator('.mushaf-folio.is-text').first().waitFor();
    await shot(page, 'journey4-mushaf-flow-offline');
    await modes.getByRole('button', { name: 'Study' }).click();

    await page.locator('[id="verse-2:2"]').getByRole('button', { name: 'Tafsir & note' }).click();
    await page.getByRole('dialog').getByText('Tafsir could not be loaded while offline.').waitFor();
    await shot(page, 'journey4-tafsir-offline');
    await page.keyboard.press('Escape');
  });
});
