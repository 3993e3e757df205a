// The home, search, listening and adhkar views in a real Chromium, in English and Arabic,
// mounted by a test-only harness page (built here, outside the shipped site) with the state
// a shell would hold. Search answers come from the fake content service on 127.0.0.1.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { lowContrastUnderEveryPalette } from '../lib/contrast.mjs';
import { buildHarnessPage } from '../lib/harness-page.mjs';
import { startStaticServer } from '../lib/static-server.mjs';
import { startFakeService } from '../../fake-service/server.mjs';

const repo = fileURLToPath(new URL('../../../', import.meta.url));
const harnessRoot = fileURLToPath(new URL('./views-harness/', import.meta.url));
const outDir = `${repo}build/e2e/views-harness`;
const artifacts = `${repo}test-artifacts`;
const dataDir = `${repo}ui/data`;
const ready = hasChromium && existsSync(`${dataDir}/quran-full.json.gz`);

// 20 March 2026, 14:00 in Makkah: Asr is next.
const NOW = new Date('2026-03-20T11:00:00Z');
const space = (s) => s.replace(/\s+/g, ' ').trim();

describe('views in Chromium', { skip: ready ? false : 'needs /usr/bin/chromium and the generated ui/data' }, () => {
  let site;
  let fake;
  let browser;

  before(async () => {
    await buildHarnessPage({ root: harnessRoot, outDir, base: './' });
    cpSync(dataDir, `${outDir}/data`, { recursive: true, filter: (src) => !src.endsWith('.inputs-sha256') });
    site = await startStaticServer({ root: outDir });
    fake = await startFakeService({ dataDir });
    browser = await launchChromium();
    mkdirSync(artifacts, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    await site?.close();
    await fake?.close();
  });

  async function open(view, lang, extra = '') {
    const context = await browser.newContext({
      timezoneId: 'Asia/Riyadh',
      colorScheme: 'light',
      viewport: { width: 1100, height: 1000 },
    });
    const page = await context.newPage();
    await page.clock.setFixedTime(NOW);
    const api = encodeURIComponent(fake.url);
    await page.goto(`${site.url}/index.html?view=${view}&lang=${lang}&api=${api}${extra}`);
    return { context, page };
  }

  const shot = (page, name) => page.screenshot({ path: `${artifacts}/${name}.png`, fullPage: true });
  const harnessLog = (page) => page.evaluate(() => window.harnessLog ?? []);

  for (const lang of ['en', 'ar']) {
    it(`home dashboard (${lang}, offline)`, async () => {
      const { context, page } = await open('home', lang, '&offline=1');
      await page.waitForSelector('[data-panel="bookmarks"] .home-bookmark');
      const heading = await page.textContent('h1');
      assert.equal(heading, lang === 'ar' ? 'السلام عليكم، Amina!' : 'As-salamu alaykum, Amina!');
      assert.match(space(await page.textContent('[data-tile="goal"]')), /14 \/ 20/);
      assert.match(space(await page.textContent('[data-tile="prayer"]')), /(Asr|العصر) ?01:\d\d:\d\d · Makkah, Saudi Arabia/);
      assert.equal(await page.textContent('[data-panel="saved-text"] .home-count'), '114');
      assert.equal(await page.locator('[data-panel="saved-audio"] .home-chapter-cell').count(), 2);
      if (lang === 'ar') {
        assert.equal(await page.evaluate(() => document.documentElement.dir), 'rtl');
        // The Hijri date comes from the locale formatter, in Arabic-Indic digits.
        assert.match(await page.textContent('.home-date-line'), / · .*[٠-٩]/);
      }
      await shot(page, `home-view-${lang}`);
      await page.click('[data-tile="prayer"]');
      assert.deepEqual((await harnessLog(page)).at(-1), ['tab', 'prayer']);
      await context.close();
    });

    it(`search dialog (${lang})`, async () => {
      const { context, page } = await open('search', lang);
      const field = page.getByRole('searchbox');
      await field.fill('2:255');
      assert.match(await page.textContent('.search-jump'), /^Jump to Al-Baqarah 2:255$/);
      await field.fill('merciful');
      await page.waitForSelector('[data-section="verses"] .search-verse');
      assert.equal(await page.locator('[data-section="verses"] .search-verse').count(), 20);
      await shot(page, `search-dialog-${lang}`);
      await page.locator('[data-section="verses"] .search-verse').first().click();
      const [kind, chapterId, verseNumber] = (await harnessLog(page)).at(-2);
      assert.equal(kind, 'jump');
      assert.ok(chapterId >= 1 && verseNumber >= 1);
      await context.close();
    });

    it(`listening stage (${lang})`, async () => {
      const { context, page } = await open('listen', lang);
      await page.waitForSelector('.stage-focus[data-verse-key="2:255"]');
      assert.match(await page.textContent('[data-testid="next-verse"]'), /^2:256/);
      const active = page.locator('[data-active-word="true"]');
      assert.equal(await active.getAttribute('data-word-key'), '2:255:3');
      const [activeBg, otherBg] = await page.$$eval('.stage-word', (els) =>
        [els.find((e) => e.dataset.activeWord === 'true'), els[0]].map((e) => window.getComputedStyle(e).backgroundColor),
      );
      assert.notEqual(activeBg, otherBg);
      // The English translation keeps its own direction inside an Arabic page, and the step
      // icons point along the reading direction there.
      assert.equal(await page.$eval('.stage-translation', (e) => window.getComputedStyle(e).direction), 'ltr');
      const prevIcon = await page.$eval('.stage-step[aria-label="Previous verse"] .icon', (e) => window.getComputedStyle(e).transform);
      assert.equal(prevIcon !== 'none', lang === 'ar');
      await page.waitForTimeout(350); // the settle animation
      await shot(page, `listening-stage-${lang}`);
      await context.close();
    });

    it(`adhkar and tasbih (${lang})`, async () => {
      const { context, page } = await open('adhkar', lang);
      await page.waitForSelector('.tasbih-count');
      for (let i = 0; i < 12; i++) await page.keyboard.press('Space');
      assert.equal(await page.textContent('.tasbih-count-value'), '12');
      assert.match(space(await page.textContent('.tasbih-total')), /2223$/);
      await page.locator('[data-zikr-id="m-3"] .zikr-counter').click();
      await shot(page, `adhkar-view-${lang}`);
      await context.close();
    });
  }

  // Colours depend on the palette and the mode only, so English suffices.
  it('home dashboard text stays readable under every palette, light and dark', async () => {
    const { context, page } = await open('home', 'en', '&offline=1');
    await page.waitForSelector('[data-panel="bookmarks"] .home-bookmark');
    assert.deepEqual(await lowContrastUnderEveryPalette(page, '.home-view'), []);
    // The one-line verse snippets clip their overflow; the Quran font's marks must fit inside.
    const clipped = await page.$$eval('.home-bookmark-snippet', (els) =>
      els.filter((e) => e.scrollHeight > e.clientHeight + 1).map((e) => `${e.scrollHeight} > ${e.clientHeight}`),
    );
    assert.deepEqual(clipped, []);
    await context.close();
  });

  it('search dialog text stays readable under every palette, light and dark', async () => {
    const { context, page } = await open('search', 'en');
    await page.getByRole('searchbox').fill('merciful');
    await page.waitForSelector('[data-section="verses"] .search-verse');
    assert.deepEqual(await lowContrastUnderEveryPalette(page, '.search-dialog'), []);
    await context.close();
  });
});
