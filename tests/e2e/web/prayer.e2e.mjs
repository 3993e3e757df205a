// The prayer view in a real Chromium with the device clock in Makkah's zone on
// 1 January 2025, in English and Arabic. Until the app shell hosts the view,
// a test-only harness page mounts it (built here, outside the shipped site).
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { startStaticServer } from '../lib/static-server.mjs';

const repo = fileURLToPath(new URL('../../../', import.meta.url));
const harnessRoot = fileURLToPath(new URL('./prayer-harness/', import.meta.url));
const outDir = `${repo}build/e2e/prayer-harness`;
const artifacts = `${repo}test-artifacts`;

// 15:00 in Makkah: Asr (15:29) is next.
const NOW = new Date('2025-01-01T12:00:00Z');
const space = (s) => s.replace(/\s/g, ' ').trim();

describe('prayer view in Chromium', { skip: hasChromium ? false : 'no /usr/bin/chromium' }, () => {
  let site;
  let browser;

  before(async () => {
    const { build } = await import('vite');
    const { default: preact } = await import('@preact/preset-vite');
    await build({
      configFile: false,
      root: harnessRoot,
      base: './',
      logLevel: 'warn',
      plugins: [preact()],
      define: { __MIRAQ_ORIGINS__: '{}' },
      build: { outDir, emptyOutDir: true, target: 'es2022' },
    });
    site = await startStaticServer({ root: outDir });
    browser = await launchChromium();
    mkdirSync(artifacts, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  async function open(lang) {
    const context = await browser.newContext({
      timezoneId: 'Asia/Riyadh',
      colorScheme: 'light',
      viewport: { width: 1180, height: 1100 },
    });
    const page = await context.newPage();
    await page.clock.setFixedTime(NOW);
    await page.goto(`${site.url}/index.html?lang=${lang}`);
    await page.waitForSelector('.prayer-row');
    return { context, page };
  }

  async function rows(page) {
    return page.$$eval('.prayer-row', (els) =>
      els.map((el) => ({
        key: el.getAttribute('data-prayer'),
        label: el.querySelector('.prayer-row-label').textContent,
        time: el.querySelector('.prayer-row-time').textContent,
        next: el.getAttribute('data-next'),
      })),
    );
  }

  it('shows the default city times in English', async () => {
    const { context, page } = await open('en');
    const got = (await rows(page)).map((r) => [r.label, space(r.time), r.next]);
    assert.deepEqual(got, [
      ['Fajr', '05:37 AM', null],
      ['Sunrise', '06:59 AM', null],
      ['Dhuhr', '12:24 PM', null],
      ['Asr', '03:29 PM', 'true'],
      ['Maghrib', '05:50 PM', null],
      ['Isha', '07:20 PM', null],
    ]);
    const tiles = space(await page.textContent('.prayer-tiles'));
    assert.match(tiles, /Next prayer\s*Asr\s*00:29:00/);
    assert.match(tiles, /325°\s*Makkah, Saudi Arabia/);
    assert.match(tiles, /Last third of night\s*01:42 AM\s*Midnight: 11:44 PM/);
    const highlighted = await page.$eval('[data-next="true"]', (el) => window.getComputedStyle(el).fontWeight);
    assert.equal(highlighted, '600');
    await page.screenshot({ path: `${artifacts}/prayer-view-en.png`, fullPage: true });
    await context.close();
  });

  it('shows the same times in Arabic, right to left with Arabic-Indic digits', async () => {
    const { context, page } = await open('ar');
    assert.equal(await page.evaluate(() => document.documentElement.dir), 'rtl');
    const got = (await rows(page)).map((r) => [r.label, space(r.time), r.next]);
    assert.deepEqual(got, [
      ['الفجر', '٠٥:٣٧ ص', null],
      ['الشروق', '٠٦:٥٩ ص', null],
      ['الظهر', '١٢:٢٤ م', null],
      ['العصر', '٠٣:٢٩ م', 'true'],
      ['المغرب', '٠٥:٥٠ م', null],
      ['العشاء', '٠٧:٢٠ م', null],
    ]);
    assert.match(space(await page.textContent('[data-tile="next"]')), /العصر\s*00:29:00/);
    await page.screenshot({ path: `${artifacts}/prayer-view-ar.png`, fullPage: true });
    await context.close();
  });

  it('chooses a city through the filtered location select', async () => {
    const { context, page } = await open('en');
    await page.getByRole('button', { name: 'Location', exact: true }).click();
    await page.getByPlaceholder('Search city...').fill('lond');
    await page.getByRole('option', { name: 'London, United Kingdom' }).click();
    assert.match(space(await page.textContent('[data-tile="qibla"]')), /119°\s*London, United Kingdom/);
    assert.match(space(await page.getByRole('button', { name: 'Calculation method' }).textContent()), /Muslim World League/);
    await context.close();
  });
});
