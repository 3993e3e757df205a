// axe-core over every view and dialog of the app in Chromium, in English and Arabic: all rules
// once per screen and language, and the contrast rule again under each palette in light and dark.
// Serious and critical findings fail.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { hasChromium } from '../lib/chromium.mjs';
import { journeySkipReason } from '../lib/journeys.mjs';
import { closeWebJourney, openWebJourney } from './journeys/webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const palettes = ['alabaster', 'mushaf', 'oled', 'medina'];
const schemes = ['light', 'dark'];

/** Serious and critical violations as "rule: target" lines. */
async function axeFindings(page, only) {
  const lines = await page.evaluate(async (runOnly) => {
    const options = {
      resultTypes: ['violations'],
      // Opt in: a visible label that the accessible name leaves out.
      rules: { 'label-content-name-mismatch': { enabled: true } },
      ...(runOnly ? { runOnly: { type: 'rule', values: runOnly } } : {}),
    };
    const result = await window.axe.run(document, options);
    return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')} ${n.failureSummary?.split('\n')[1]?.trim() ?? ''}`));
  }, only ?? null);
  return lines;
}

async function setColours(page, palette, scheme) {
  await page.evaluate(
    ([p, c]) => {
      document.documentElement.dataset.palette = p;
      let meta = document.querySelector('meta[name="color-scheme"]');
      if (!meta) meta = document.head.appendChild(Object.assign(document.createElement('meta'), { name: 'color-scheme' }));
      meta.content = c;
    },
    [palette, scheme],
  );
  // Colours ease over 0.15 s; a loaded machine draws the transitions late, so wait them out.
  await page.waitForTimeout(200);
  await page.waitForFunction(() =>
    document.getAnimations().every((a) => a.constructor.name !== 'CSSTransition' || a.playState !== 'running'),
  );
}

describe('accessibility checks (web page)', { skip }, () => {
  let j;
  let context;
  let page;

  before(async () => {
    ({ j, context, page } = await openWebJourney());
    await page.addInitScript({ path: axePath });
    await page.reload();
    await page.locator('nav').first().waitFor();
  });
  after(() => closeWebJourney(j, context));

  /** Every screen a user reaches: the six views, the reader's modes, and each dialog. */
  const screens = () => {
    const navAt = (i) => page.getByRole('navigation').first().getByRole('button').nth(i).click();
    const closeDialogs = async () => {
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.querySelector('dialog[open]'));
    };
    return [
      { name: 'home', enter: () => navAt(0) },
      {
        name: 'reader study',
        enter: async () => {
          await navAt(1);
          await page.locator('article[id^="verse-"]').first().waitFor();
        },
      },
      {
        name: 'reader mushaf',
        enter: async () => {
          await page.keyboard.press('m');
          await page.locator('.mushaf-folio').first().waitFor();
        },
        leave: async () => {
          await page.keyboard.press('m');
          await page.locator('article[id^="verse-"]').first().waitFor();
        },
      },
      {
        name: 'tafsir dialog',
        enter: async () => {
          await page.locator('article[id^="verse-"] [data-action="tafsir"]').first().click();
          await page.locator('dialog.tafsir-dialog[open]').waitFor();
        },
        leave: closeDialogs,
      },
      {
        name: 'surah drawer',
        enter: async () => {
          await page.locator('.reader-chapter-pill').click();
          await page.locator('dialog.surah-drawer[open]').waitFor();
        },
        leave: closeDialogs,
      },
      { name: 'listening stage', enter: () => navAt(2) },
      { name: 'adhkar', enter: () => navAt(3) },
      { name: 'prayer', enter: () => navAt(4) },
      { name: 'account', enter: () => navAt(5) },
      {
        name: 'search dialog',
        enter: async () => {
          await page.keyboard.press('Control+K');
          await page.locator('dialog.search-dialog[open]').waitFor();
        },
        leave: closeDialogs,
      },
      ...['appearance', 'script', 'translations', 'offline'].map((tab) => ({
        name: `settings ${tab}`,
        enter: async () => {
          await page.keyboard.press('Control+Comma');
          await page.locator(`dialog.settings-dialog .settings-tab[data-tab="${tab}"]`).click();
          await page.locator(`dialog.settings-dialog [data-panel="${tab}"]`).waitFor();
        },
        leave: closeDialogs,
      })),
      {
        name: 'shortcuts dialog',
        enter: async () => {
          await page.keyboard.press('Shift+Slash');
          await page.locator('dialog.shortcuts-dialog[open]').waitFor();
        },
        leave: closeDialogs,
      },
      {
        name: 'select menu',
        enter: async () => {
          await navAt(2);
          await page.getByRole('combobox').first().click();
          await page.getByRole('listbox').waitFor();
        },
        leave: closeDialogs,
      },
    ];
  };

  for (const lang of ['en', 'ar']) {
    it(`finds nothing serious in any view or dialog in ${lang === 'en' ? 'English' : 'Arabic'}, under every palette`, async () => {
      if (lang === 'ar') {
        await page.keyboard.press('Control+Comma');
        await page.locator('dialog.settings-dialog .settings-tab[data-tab="appearance"]').click();
        await page.getByRole('button', { name: 'العربية (RTL)' }).click();
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => document.documentElement.dir === 'rtl');
      }
      const findings = [];
      for (const screen of screens()) {
        await screen.enter();
        await page.waitForTimeout(250); // entrance animations
        await setColours(page, 'alabaster', 'light');
        for (const line of await axeFindings(page)) findings.push(`${screen.name}: ${line}`);
        for (const palette of palettes) {
          for (const scheme of schemes) {
            if (palette === 'alabaster' && scheme === 'light') continue;
            await setColours(page, palette, scheme);
            for (const line of await axeFindings(page, ['color-contrast'])) findings.push(`${screen.name} ${palette} ${scheme}: ${line}`);
          }
        }
        await setColours(page, 'alabaster', 'light');
        await screen.leave?.();
      }
      assert.deepEqual([...new Set(findings)], []);
    });
  }
});
