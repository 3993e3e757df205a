// The web page against damaged data in Chromium: Web Storage that refuses the accounts document,
// a stored document the views would trip over, and malformed verse answers of the service.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { closeWebJourney, nav, openApp, openWebJourney, shot, storedAccounts } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();
const views = ['Quran', 'Listening', 'Adhkar & Tasbih', 'Prayer & Azan', 'Account', 'Home'];

async function visitEveryView(page) {
  for (const name of views) {
    await nav(page, name).click();
    await page.locator('.shell-column > *').first().waitFor();
    assert.equal(await page.locator('.shell-recovery').count(), 0, `${name} drew the recovery panel`);
  }
}

describe('damaged data (web page)', { skip }, () => {
  let j;
  let context;
  let page;
  const errors = [];

  before(async () => {
    ({ j, context, page } = await openWebJourney({ open: false }));
    page.on('pageerror', (error) => errors.push(String(error)));
    // Web Storage that refuses the accounts document while the page sets the flag.
    await context.addInitScript(() => {
      const proto = window.Storage.prototype;
      const setItem = proto.setItem;
      proto.setItem = function (key, value) {
        if (window.__storageFull && String(key).startsWith('miraq:accounts_v1')) {
          throw new window.DOMException('The quota has been exceeded.', 'QuotaExceededError');
        }
        return setItem.call(this, key, value);
      };
    });
  });
  after(() => closeWebJourney(j, context));

  it('says once that changes cannot be saved when Web Storage is full, and keeps the older copy', async () => {
    await openApp(page, `${j.site.url}/`);
    await page.waitForFunction(() => window.localStorage.getItem('miraq:accounts_v1') !== null);
    await page.evaluate(() => (window.__storageFull = true));
    await nav(page, 'Account').click();
    await page.getByRole('textbox', { name: 'Account name' }).fill('Lost');
    await page.getByRole('button', { name: 'Create local account' }).click();
    const notice = page.locator('.shell-save-failed');
    await notice.waitFor();
    assert.match(await notice.textContent(), /^Changes cannot be saved\..*Web Storage refused the data/);
    await page.getByRole('textbox', { name: 'Account name' }).fill('Also lost');
    await page.getByRole('button', { name: 'Create local account' }).click();
    await page.getByRole('button', { name: 'Also lost', exact: true }).waitFor();
    assert.equal(await notice.count(), 1);
    assert.deepEqual(
      (await storedAccounts(page)).profiles.map((p) => p.name),
      ['Default Reader'],
    );
    await shot(page, 'damaged-data-web-storage-full');
  });

  it('opens every view over a stored document with broken entries, again after a reload', async () => {
    await page.evaluate(() => {
      window.__storageFull = false;
      window.localStorage.setItem(
        'miraq:accounts_v1',
        JSON.stringify({
          activeProfileId: 'p1',
          profiles: [{ id: 'p1', name: 'Imported', bookmarks: [null], settings: { selectedTranslationIds: 85 } }, null],
        }),
      );
    });
    await page.reload();
    await page.locator('nav').first().waitFor();
    await visitEveryView(page);
    await nav(page, 'Account').click();
    await page.getByRole('button', { name: 'Imported', exact: true }).waitFor();
    await page.reload();
    await page.locator('nav').first().waitFor();
    await visitEveryView(page);
    assert.deepEqual(errors, []);
  });

  it('reads the built-in text with the header when the verse answer holds a null record', async () => {
    j.fake.setFault('/api/v4/verses/by_chapter/2', { json: { verses: [null] } });
    try {
      await page.keyboard.press('Control+k');
      await page.getByRole('searchbox').fill('2:255');
      await page.getByRole('button', { name: 'Jump to Al-Baqarah 2:255' }).click();
      await page.waitForFunction(
        () => document.querySelector('h1')?.textContent === '2. Al-Baqarah' && document.getElementById('verse-2:255'),
      );
      assert.equal(await page.locator('.shell-recovery').count(), 0);
      assert.deepEqual(errors, []);
    } finally {
      j.fake.clearFaults();
    }
  });
});
