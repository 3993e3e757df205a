// Journey 6 in the web page: a second account with its own appearance, switching between the
// two (the colours change without transitions), a backup exported and imported into a fresh
// browser profile, and a malformed backup that changes nothing.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { NOON_UTC, closeWebJourney, nav, openApp, openWebJourney, shot, storedAccounts } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();

async function watchSwitchingGuard(page) {
  await page.evaluate(() => {
    window.__guardSeen = false;
    new window.MutationObserver(() => {
      if (document.documentElement.classList.contains('theme-switching')) window.__guardSeen = true;
    }).observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
  });
}

describe('journey 6: accounts and backups (web page)', { skip }, () => {
  let j;
  let context;
  let page;
  let backupText;

  before(async () => ({ j, context, page } = await openWebJourney({ context: { acceptDownloads: true } })));

  after(() => closeWebJourney(j, context));

  it('creates a second account with a dark palette and switches without transitions', async () => {
    await nav(page, 'Account').click();
    await page.getByRole('textbox', { name: 'Account name' }).fill('Second Reader');
    await page.getByRole('button', { name: 'Create local account' }).click();
    await page.getByRole('button', { name: 'Second Reader', exact: true }).waitFor();
    if ((await page.getByRole('button', { name: 'Second Reader', exact: true }).getAttribute('aria-pressed')) !== 'true') {
      await page.getByRole('button', { name: 'Second Reader', exact: true }).click();
    }
    await page.getByRole('button', { name: 'Settings' }).click();
    await page.getByRole('button', { name: 'Dark', exact: true }).click();
    await page.getByRole('button', { name: 'OLED Night' }).click();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.documentElement.dataset.palette === 'oled');
    await shot(page, 'journey6-second-account-dark', { readme: 'dark-palette' });

    const doc = await storedAccounts(page);
    assert.deepEqual(
      doc.profiles.map((p) => p.name),
      ['Default Reader', 'Second Reader'],
    );
    const second = doc.profiles.find((p) => p.name === 'Second Reader');
    assert.equal(doc.activeProfileId, second.id);
    assert.equal(second.settings.palette, 'oled');

    await watchSwitchingGuard(page);
    await page.getByRole('button', { name: 'Default Reader', exact: true }).click();
    await page.waitForFunction(() => document.documentElement.dataset.palette === 'alabaster');
    // Transitions are off while the colours change, so the final colour is there at once.
    const bg = await page.evaluate(() => window.getComputedStyle(document.body).backgroundColor);
    assert.equal(await page.evaluate(() => window.__guardSeen), true);
    const [r, g, b] = bg.match(/\d+/g).map(Number);
    assert.ok(r + g + b > 600, `a light background at once, got ${bg}`);
    assert.equal((await storedAccounts(page)).activeProfileId, doc.profiles[0].id);
    await shot(page, 'journey6-switched-back');
  });

  it('exports a backup named after the day', async () => {
    const downloading = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Export backup JSON' }).click();
    const download = await downloading;
    assert.equal(download.suggestedFilename(), 'miraq-backup-2025-01-01.json');
    backupText = readFileSync(await download.path(), 'utf8');
    const backup = JSON.parse(backupText);
    assert.deepEqual(
      backup.profiles.map((p) => p.name),
      ['Default Reader', 'Second Reader'],
    );
    await page.getByRole('status').filter({ hasText: 'Backup exported' }).waitFor();
  });

  it('restores everything into a fresh browser profile, and a malformed file changes nothing', async () => {
    const fresh = await j.newContext();
    try {
      const other = await fresh.newPage();
      await other.clock.setFixedTime(NOON_UTC);
      await openApp(other, `${j.site.url}/`);
      await nav(other, 'Account').click();
      const input = other.locator('input[type="file"]');
      await input.setInputFiles({ name: 'miraq-backup-2025-01-01.json', mimeType: 'application/json', buffer: Buffer.from(backupText) });
      await other.getByRole('status').filter({ hasText: 'Backup restored' }).waitFor();
      await other.getByRole('button', { name: 'Second Reader', exact: true }).waitFor();
      const restored = await storedAccounts(other);
      const original = JSON.parse(backupText);
      assert.deepEqual(
        restored.profiles.map((p) => p.id),
        original.profiles.map((p) => p.id),
      );
      assert.equal(restored.activeProfileId, original.activeProfileId);
      assert.equal(restored.profiles[1].settings.palette, 'oled');

      for (const bad of ['{"activeProfileId": 3, "profiles": "no"', 'not json at all', '{"profiles": []}']) {
        const before = await other.evaluate(() => window.localStorage.getItem('miraq:accounts_v1'));
        await input.setInputFiles({ name: 'broken.json', mimeType: 'application/json', buffer: Buffer.from(bad) });
        await other.getByRole('status').filter({ hasText: 'Unable to read backup file' }).waitFor();
        assert.equal(await other.evaluate(() => window.localStorage.getItem('miraq:accounts_v1')), before, bad);
        await other.getByRole('button', { name: 'Second Reader', exact: true }).waitFor();
      }
      await shot(other, 'journey6-malformed-backup');
    } finally {
      await fresh.close();
    }
  });
});
