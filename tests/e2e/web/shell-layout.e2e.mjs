// The shell and the reader laid out by a real engine at narrow widths and right to left: the
// reader stays inside its column in Arabic, the navigation pill follows a live switch to Arabic
// where the bar keeps its width, the gear-only settings button keeps its name, and a text
// selection in the note that ends over the backdrop leaves the tafsir dialog open.
/* global getComputedStyle, localStorage */
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../lib/chromium.mjs';
import { journeySkipReason } from '../lib/journeys.mjs';
import { nav, openApp, shot, startWebJourney } from './journeys/webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();

describe('shell and reader layout in Chromium', { skip }, () => {
  let j;

  before(async () => {
    j = await startWebJourney();
  });
  after(async () => {
    await j?.close();
  });

  async function pageAt(width, settings = {}) {
    const context = await j.newContext({ viewport: { width, height: 860 } });
    const page = await context.newPage();
    await openApp(page, `${j.site.url}/`);
    if (Object.keys(settings).length > 0) {
      // Edit the stored account only after the first chapter's progress is saved over it.
      await page.waitForFunction(() => {
        const text = localStorage.getItem('miraq:accounts_v1');
        return text !== null && JSON.parse(text).profiles.some((p) => p.totalAyahsRead > 0);
      });
      await page.evaluate((patch) => {
        const doc = JSON.parse(localStorage.getItem('miraq:accounts_v1'));
        for (const p of doc.profiles) p.settings = { ...p.settings, ...patch };
        localStorage.setItem('miraq:accounts_v1', JSON.stringify(doc));
      }, settings);
      await openApp(page, `${j.site.url}/`);
    }
    return { context, page };
  }

  it('keeps the reader inside its column in Arabic at 400 and 320 px, every reading mode in sight', async () => {
    for (const width of [400, 320]) {
      const { context, page } = await pageAt(width, { uiLanguage: 'ar' });
      try {
        await nav(page, 'القرآن الكريم').click();
        await page.locator('[id="verse-1:1"]').waitFor();
        const found = await page.evaluate(() => {
          const column = document.querySelector('.shell-column').getBoundingClientRect();
          const inScroller = (el) => {
            for (let p = el.parentElement; p; p = p.parentElement) {
              if (['auto', 'scroll', 'hidden', 'clip'].includes(getComputedStyle(p).overflowX)) return true;
            }
            return false;
          };
          const outside = [...document.querySelectorAll('.reader *')]
            .filter((el) => !inScroller(el))
            .filter((el) => {
              const r = el.getBoundingClientRect();
              return r.width > 0 && (r.left < column.left - 1 || r.right > column.right + 1);
            })
            .map((el) => el.className);
          const modes = document.querySelector('.reader-modes');
          return { outside, modesHidden: modes.scrollWidth - modes.clientWidth };
        });
        assert.deepEqual(found.outside, [], `at ${width} px`);
        assert.ok(found.modesHidden <= 1, `${found.modesHidden} px of the mode switch scrolled away at ${width} px`);
        if (width === 320) await shot(page, 'shell-reader-ar-320', { fullPage: false });
      } finally {
        await context.close();
      }
    }
  });

  it('moves the navigation pill under the current button after a live switch to Arabic at 900 px', async () => {
    const { context, page } = await pageAt(900);
    try {
      await nav(page, 'Quran').click();
      await page.getByRole('button', { name: 'Settings' }).click();
      await page.getByRole('button', { name: 'العربية (RTL)' }).click();
      await page.waitForFunction(() => document.documentElement.dir === 'rtl');
      await page.keyboard.press('Escape');
      await page.waitForFunction(
        () => {
          const a = document.querySelector('nav [aria-current="page"]')?.getBoundingClientRect();
          const b = document.querySelector('nav .shell-nav-pill')?.getBoundingClientRect();
          return a && b && Math.abs(a.left - b.left) < 3 && Math.abs(a.width - b.width) < 3;
        },
        null,
        { timeout: 5_000 },
      );
    } finally {
      await context.close();
    }
  });

  it('names the settings button where narrow windows show only the gear', async () => {
    const { context, page } = await pageAt(400);
    try {
      const label = page.locator('.shell-settings-label');
      assert.equal(await label.evaluate((el) => getComputedStyle(el).display), 'none');
      await page.getByRole('button', { name: 'Settings', exact: true }).click();
      await page.getByRole('dialog', { name: 'Settings' }).waitFor();
    } finally {
      await context.close();
    }
  });

  it('keeps the tafsir dialog and the note when a text selection ends over the backdrop', async () => {
    const { context, page } = await pageAt(1280);
    try {
      await nav(page, 'Quran').click();
      await page.locator('[id="verse-1:2"]').getByRole('button', { name: 'Tafsir & note' }).click();
      const dialog = page.locator('dialog.tafsir-dialog');
      const note = dialog.getByLabel('Personal note');
      await note.fill('a reflection half written');
      const box = await note.boundingBox();
      await page.mouse.move(box.x + box.width - 10, box.y + 12);
      await page.mouse.down();
      await page.mouse.move(20, box.y + 12, { steps: 6 });
      await page.mouse.up();
      assert.equal(await dialog.evaluate((el) => el.open), true);
      assert.equal(await note.inputValue(), 'a reflection half written');
      // A click on the backdrop itself still closes it.
      await page.mouse.click(20, 20);
      await page.waitForFunction(() => !document.querySelector('dialog.tafsir-dialog').open);
    } finally {
      await context.close();
    }
  });
});
