// The keyboard in Chromium: one Escape closes each dialog from its search field with what was
// typed kept (Chromium's own first Escape would clear the field), a jump focuses its verse,
// Space plays without scrolling, and the help lists the shortcuts in both languages.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../lib/chromium.mjs';
import { journeySkipReason } from '../lib/journeys.mjs';
import { closeWebJourney, openWebJourney } from './journeys/webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();

describe('keyboard (web page)', { skip }, () => {
  let j;
  let context;
  let page;
  // The dialog closes on the render after the key, so this waits (5 s) rather than reads once.
  const closes = (css, what) =>
    page
      .waitForFunction((c) => document.querySelector(c)?.open === false, css, { timeout: 5_000 })
      .catch(() => {
        throw new Error(`${what}: ${css} still open`);
      });

  before(async () => ({ j, context, page } = await openWebJourney()));
  after(() => closeWebJourney(j, context));

  it('closes each dialog with one Escape from its search field and keeps what was typed', async () => {
    const cases = [
      { css: 'dialog.search-dialog', open: () => page.keyboard.press('Control+K'), text: 'kahf' },
      {
        css: 'dialog.surah-drawer',
        open: async () => {
          if (!(await page.getByRole('button', { name: 'Select surah' }).isVisible()))
            await page.getByRole('navigation', { name: 'Workspace navigation' }).getByRole('button', { name: 'Quran' }).click();
          await page.getByRole('button', { name: 'Select surah' }).click();
        },
        text: 'kahf',
      },
      {
        css: 'dialog.settings-dialog',
        open: async () => {
          await page.keyboard.press('Control+Comma');
          await page.locator('dialog.settings-dialog').getByRole('button', { name: 'Translations', exact: true }).click();
        },
        text: 'english',
      },
    ];
    for (const { css, open, text } of cases) {
      await open();
      const field = page.locator(`${css} input[type="search"]`);
      await field.fill(text);
      await field.focus();
      await page.keyboard.press('Escape');
      await closes(css, 'one Escape from the field');
      await open();
      await page.locator(`${css}[open]`).waitFor();
      assert.equal(await field.inputValue(), text, `${css} kept its text`);
      await page.keyboard.press('Escape');
      await closes(css, 'Escape after reopening');
    }
  });

  it('leaves the focus on the verse after a jump and plays with Space without scrolling', async () => {
    await page.keyboard.press('Control+K');
    await page.locator('dialog.search-dialog input[type="search"]').fill('1:5');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.activeElement?.id === 'verse-1:5');
    await page.evaluate(() => {
      document.activeElement.blur();
      // Listens after the app's own handler: a cancelled Space is one the page will not scroll on.
      window.__spaceCancelled = [];
      window.addEventListener('keydown', (e) => e.code === 'Space' && window.__spaceCancelled.push(e.defaultPrevented));
    });
    await page.keyboard.press('Space');
    await page.getByRole('button', { name: 'Pause', exact: true }).first().waitFor();
    await page.locator('[id="verse-1:1"][data-active-verse="true"]').waitFor();
    await page.keyboard.press('Space');
    await page.getByRole('button', { name: 'Play surah', exact: true }).first().waitFor();
    assert.deepEqual(await page.evaluate(() => window.__spaceCancelled), [true, true]);
  });

  it('lists the shortcuts on ? in English and in Arabic', async () => {
    await page.keyboard.press('Shift+Slash');
    const help = page.locator('dialog.shortcuts-dialog');
    await help.getByRole('heading', { name: 'Keyboard shortcuts' }).waitFor();
    assert.match(await help.textContent(), /Alt\+1.*Alt\+6/);
    await page.keyboard.press('Escape');
    await closes('dialog.shortcuts-dialog', 'help');
    await page.getByRole('button', { name: 'Settings', exact: true }).first().click();
    await page.locator('dialog.settings-dialog .settings-tab[data-tab="appearance"]').click();
    await page.getByRole('button', { name: 'العربية (RTL)' }).click();
    await page.keyboard.press('Escape');
    await closes('dialog.settings-dialog', 'settings');
    await page.keyboard.press('Shift+Slash');
    await help.getByRole('heading', { name: 'اختصارات لوحة المفاتيح' }).waitFor();
    assert.equal(await help.getAttribute('dir'), 'rtl');
    await page.keyboard.press('Escape');
  });
});
