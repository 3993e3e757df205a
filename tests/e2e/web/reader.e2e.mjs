// The reader in Chromium: the built site, compiled against the fake content service, opens
// chapter 2, keeps a bookmark and a note across a reload, reads right to left in Arabic, and
// leaves screenshots of both layouts in both languages (and of verse 11:41) in test-artifacts/.
/* global getComputedStyle, localStorage */
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { startStaticServer } from '../lib/static-server.mjs';
import { startFakeService } from '../../fake-service/server.mjs';
import { defaultDataDir } from '../../fake-service/data.mjs';

const repo = fileURLToPath(new URL('../../../', import.meta.url));
const artifacts = join(repo, 'test-artifacts');
const skip = !hasChromium
  ? 'no /usr/bin/chromium'
  : !existsSync(join(defaultDataDir, 'quran-full.json.gz'))
    ? 'ui/data not generated'
    : false;

/** Builds the site into a temporary folder with every service origin pointing at the fake. */
function buildSiteFor(fake) {
  const outDir = mkdtempSync(join(tmpdir(), 'miraq-reader-site-'));
  execFileSync(process.execPath, [join(repo, 'node_modules/vite/bin/vite.js'), 'build', '--outDir', outDir, '--emptyOutDir'], {
    cwd: repo,
    stdio: 'pipe',
    env: {
      ...process.env,
      MIRAQ_QURAN_API_BASE: fake.url,
      MIRAQ_WORD_AUDIO_BASE: fake.origin,
      MIRAQ_MUSHAF_FONT_BASE: fake.origin,
    },
  });
  return outDir;
}

describe('reader in Chromium against the fake content service', { skip }, () => {
  let fake;
  let siteDir;
  let site;
  let browser;

  before(async () => {
    fake = await startFakeService();
    siteDir = buildSiteFor(fake);
    site = await startStaticServer({ root: siteDir });
    browser = await launchChromium();
    mkdirSync(artifacts, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    await site?.close();
    await fake?.close();
    if (siteDir) rmSync(siteDir, { recursive: true, force: true });
  });

  async function newPage() {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, deviceScaleFactor: 1 });
    // Nothing leaves the machine: the web-font service and anything else outside are refused.
    await context.route('**/*', (route) => (new URL(route.request().url()).hostname === '127.0.0.1' ? route.continue() : route.abort()));
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (err) => errors.push(String(err)));
    await page.goto(`${site.url}/`);
    await page.getByRole('navigation', { name: 'Workspace navigation' }).waitFor();
    // The first chapter's progress is saved once its verses arrive; a test that edits the stored
    // account before that would see its edit overwritten.
    await page.waitForFunction(() => {
      const text = localStorage.getItem('miraq:accounts_v1');
      return text !== null && JSON.parse(text).profiles.some((p) => p.totalAyahsRead > 0);
    });
    return { context, page, errors };
  }

  const openQuran = (page, label = 'Quran') =>
    page.getByRole('navigation', { name: 'Workspace navigation' }).getByRole('button', { name: label }).click();

  async function fontsSettled(page) {
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(150);
  }

  it('keeps a bookmark and a note on 2:255 across a reload', async () => {
    const { context, page, errors } = await newPage();
    try {
      // A translation the fake gives footnotes, chosen as the settings dialog would.
      await page.evaluate(() => {
        const doc = JSON.parse(localStorage.getItem('miraq:accounts_v1'));
        for (const profile of doc.profiles) profile.settings = { ...profile.settings, selectedTranslationIds: [20] };
        localStorage.setItem('miraq:accounts_v1', JSON.stringify(doc));
      });
      await page.reload();
      await page.getByRole('navigation', { name: 'Workspace navigation' }).waitFor();
      await openQuran(page);
      await page.locator('#verse-1\\:1').waitFor();
      await page.getByRole('button', { name: 'Next surah' }).click();
      const row = page.locator('#verse-2\\:255');
      await row.waitFor();
      assert.equal(await page.getByRole('heading', { level: 1 }).textContent(), '2. Al-Baqarah');
      await fontsSettled(page);
      await page.screenshot({ path: join(artifacts, 'reader-study-en.png') });

      // The fake's translations carry footnote references; one opens from the service.
      const first = page.locator('#verse-2\\:1');
      await first.getByRole('button', { name: 'Translation note 1' }).first().click();
      const note = first.locator('.footnote-text');
      await page.waitForFunction((el) => el.textContent !== '...', await note.elementHandle());
      assert.notEqual(await note.textContent(), 'Unable to load footnote offline.');
      await first.screenshot({ path: join(artifacts, 'reader-footnote-en.png') });
      await first.getByRole('button', { name: 'Close' }).click();

      await row.scrollIntoViewIfNeeded();
      await row.getByRole('button', { name: 'Bookmark verse' }).click();
      await row.getByRole('button', { name: 'Bookmark verse 2:255', pressed: true }).waitFor();
      await row.getByRole('button', { name: 'Tafsir & note' }).click();
      const dialog = page.locator('dialog.tafsir-dialog');
      await dialog.getByRole('heading', { name: 'Tafsir & Reflection · 2:255' }).waitFor();
      await dialog.locator('.tafsir-text p').first().waitFor();
      await dialog.getByLabel('Personal note').fill('  The verse of the Throne.  ');
      await page.screenshot({ path: join(artifacts, 'reader-tafsir-en.png') });
      await dialog.getByRole('button', { name: 'Save note' }).click();
      await page.getByText('Saved note for 2:255').waitFor();
      assert.equal(await dialog.evaluate((d) => d.open), false);
      assert.equal(await row.getByRole('button', { name: 'Tafsir & note' }).getAttribute('aria-pressed'), 'true');

      await page.reload();
      await page.getByRole('navigation', { name: 'Workspace navigation' }).waitFor();
      await openQuran(page);
      const again = page.locator('#verse-2\\:255');
      await again.waitFor();
      await again.scrollIntoViewIfNeeded();
      assert.equal(await again.getByRole('button', { name: 'Bookmark verse 2:255' }).getAttribute('aria-pressed'), 'true');
      await again.getByRole('button', { name: 'Tafsir & note' }).click();
      // The dialog takes the saved note into its editor as it opens, a render after the press.
      const field = dialog.getByLabel('Personal note');
      await page.waitForFunction((el) => el.value !== '', await field.elementHandle(), { timeout: 10_000 }).catch(() => {});
      assert.equal(await field.inputValue(), 'The verse of the Throne.');
      await dialog.getByRole('button', { name: 'Close' }).last().click();

      // Mushaf Flow of the same chapter: the first pages' fonts come from the fake.
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.getByRole('group', { name: 'Reading mode' }).getByRole('button', { name: 'Mushaf Flow' }).click();
      await page.locator('.mushaf-folio[data-page="2"].is-glyph').waitFor();
      await fontsSettled(page);
      await page.screenshot({ path: join(artifacts, 'reader-mushaf-en.png') });
      const folioFont = await page
        .locator('.mushaf-folio[data-page="2"] .folio-line')
        .first()
        .evaluate((el) => getComputedStyle(el).fontFamily);
      assert.match(folioFont, /qcf-p2/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('reads right to left in the Arabic interface, in Study and in Mushaf Flow', async () => {
    const { context, page, errors } = await newPage();
    try {
      // The first run made the default account; switch its language as the settings would.
      await page.evaluate(() => {
        const doc = JSON.parse(localStorage.getItem('miraq:accounts_v1'));
        for (const profile of doc.profiles) profile.settings = { ...profile.settings, uiLanguage: 'ar' };
        localStorage.setItem('miraq:accounts_v1', JSON.stringify(doc));
        localStorage.setItem('miraq-ui-lang', 'ar');
      });
      await page.reload();
      const nav = page.getByRole('navigation', { name: 'Workspace navigation' });
      await nav.waitFor();
      assert.equal(await page.evaluate(() => document.documentElement.dir), 'rtl');
      await nav.locator('button').nth(1).click();
      await page.locator('#verse-1\\:1').waitFor();
      await page.getByRole('button', { name: 'السورة التالية' }).click();
      await page.locator('#verse-2\\:1').waitFor();
      const toolbar = page.locator('.reader-toolbar');
      assert.equal(await toolbar.evaluate((el) => getComputedStyle(el).direction), 'rtl');
      // The mode switch starts at the right edge in a right-to-left page.
      const modes = await page.locator('.reader-modes').boundingBox();
      const header = await page.locator('.reader-header').boundingBox();
      assert.ok(modes.x + modes.width > header.x + header.width * 0.6, 'mode switch sits on the right');
      await fontsSettled(page);
      await page.screenshot({ path: join(artifacts, 'reader-study-ar.png') });

      await page.getByRole('group', { name: 'Reading mode' }).getByRole('button', { name: 'قراءة المصحف' }).click();
      await page.locator('.mushaf-folio[data-page="2"].is-glyph').waitFor();
      await fontsSettled(page);
      await page.screenshot({ path: join(artifacts, 'reader-mushaf-ar.png') });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('shows verse 11:41 after a jump, for a look at its marks', async () => {
    const { context, page, errors } = await newPage();
    try {
      await openQuran(page);
      await page.locator('#verse-1\\:1').waitFor();
      await page.keyboard.press('Control+k');
      const search = page.locator('dialog.search-dialog');
      await search.locator('input').fill('11:41');
      await search.locator('input').press('Enter');
      const row = page.locator('#verse-11\\:41');
      await row.waitFor();
      // The jump ends with the row centred although the rows above it were never laid out.
      await page.waitForFunction(
        () => {
          const r = document.getElementById('verse-11:41').getBoundingClientRect();
          return Math.abs(r.top + r.height / 2 - window.innerHeight / 2) < 12;
        },
        null,
        { timeout: 10_000 },
      );
      await fontsSettled(page);
      await row.screenshot({ path: join(artifacts, 'reader-verse-11-41.png') });
      const text = await row.locator('.verse-arabic').textContent();
      assert.ok(text.includes('\u065c'), 'verse 11:41 carries U+065C');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
