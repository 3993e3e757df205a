// The prayer view of the built site in a real Chromium, with the device clock in
// Makkah's zone at 15:00 on 1 January 2025 (the default city), in English and in
// Arabic. Only 127.0.0.1 is reachable; everything else the page asks for is refused.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { startStaticServer } from '../lib/static-server.mjs';

const repo = fileURLToPath(new URL('../../../', import.meta.url));
const siteRoot = `${repo}build/site/`;
const artifacts = `${repo}test-artifacts`;
const skip = !hasChromium ? 'no /usr/bin/chromium' : !existsSync(`${siteRoot}index.html`) ? 'site not built' : false;

// 15:00 in Makkah: Asr (15:29) is next.
const NOW = new Date('2025-01-01T12:00:00Z');
const NAV_PRAYER = { en: 'Prayer & Azan', ar: 'مواقيت الصلاة' };
const navButton = (page, lang) =>
  page.getByRole('navigation', { name: 'Workspace navigation' }).getByRole('button', { name: NAV_PRAYER[lang] });
const space = (s) => s.replace(/\s/g, ' ').trim();

describe('prayer view of the built site in Chromium', { skip }, () => {
  let site;
  let browser;

  before(async () => {
    site = await startStaticServer({ root: siteRoot });
    browser = await launchChromium();
    mkdirSync(artifacts, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  async function openPrayerView(lang) {
    const context = await browser.newContext({
      timezoneId: 'Asia/Riyadh',
      colorScheme: 'light',
      serviceWorkers: 'block',
      viewport: { width: 1280, height: 1300 },
    });
    await context.route('**/*', (route) => (new URL(route.request().url()).hostname === '127.0.0.1' ? route.continue() : route.abort()));
    const page = await context.newPage();
    await page.clock.setFixedTime(NOW);
    await page.goto(`${site.url}/`);
    await navButton(page, 'en').waitFor();
    if (lang === 'ar') {
      // The first start saved a default account; switch its interface language and start again.
      // Wait for the save of the first chapter's progress too, or it would overwrite the edit.
      await page.waitForFunction(() => {
        const text = window.localStorage.getItem('miraq:accounts_v1');
        return text !== null && JSON.parse(text).profiles.some((p) => p.totalAyahsRead > 0);
      });
      await page.evaluate(() => {
        const doc = JSON.parse(window.localStorage.getItem('miraq:accounts_v1'));
        const profile = doc.profiles.find((p) => p.id === doc.activeProfileId) ?? doc.profiles[0];
        profile.settings.uiLanguage = 'ar';
        window.localStorage.setItem('miraq:accounts_v1', JSON.stringify(doc));
      });
      await page.reload();
    }
    await navButton(page, lang).click();
    await page.waitForSelector('.prayer-row');
    return { context, page };
  }

  async function rows(page) {
    return page.$$eval('.prayer-row', (els) =>
      els.map((el) => [
        el.querySelector('.prayer-row-label').textContent,
        el.querySelector('.prayer-row-time').textContent,
        el.getAttribute('data-next'),
      ]),
    );
  }

  it('shows the default city times in English', async () => {
    const { context, page } = await openPrayerView('en');
    const got = (await rows(page)).map(([label, time, next]) => [label, space(time), next]);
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
    const weight = await page.$eval('[data-next="true"]', (el) => window.getComputedStyle(el).fontWeight);
    assert.equal(weight, '600');
    await page.screenshot({ path: `${artifacts}/prayer-view-en.png`, fullPage: true, animations: 'disabled' });
    await context.close();
  });

  it('shows the same times in Arabic, right to left with Arabic-Indic digits', async () => {
    const { context, page } = await openPrayerView('ar');
    assert.equal(await page.evaluate(() => document.documentElement.dir), 'rtl');
    const got = (await rows(page)).map(([label, time, next]) => [label, space(time), next]);
    assert.deepEqual(got, [
      ['الفجر', '٠٥:٣٧ ص', null],
      ['الشروق', '٠٦:٥٩ ص', null],
      ['الظهر', '١٢:٢٤ م', null],
      ['العصر', '٠٣:٢٩ م', 'true'],
      ['المغرب', '٠٥:٥٠ م', null],
      ['العشاء', '٠٧:٢٠ م', null],
    ]);
    assert.match(space(await page.textContent('[data-tile="next"]')), /العصر\s*00:29:00/);
    // The countdown starts where the tile's other lines start: at the right edge.
    const [labelEnd, countdownEnd] = await page.$$eval('[data-tile="next"] > *', (els) =>
      [els[0], els[2]].map((e) => {
        const text = document.createRange();
        text.selectNodeContents(e);
        return Math.round(text.getBoundingClientRect().right);
      }),
    );
    assert.ok(Math.abs(labelEnd - countdownEnd) <= 1, `label ends at ${labelEnd}, countdown at ${countdownEnd}`);
    await page.screenshot({ path: `${artifacts}/prayer-view-ar.png`, fullPage: true, animations: 'disabled' });
    await context.close();
  });

  it('keeps a city chosen through the filtered location select with the account', async () => {
    const { context, page } = await openPrayerView('en');
    await page.getByRole('combobox', { name: 'Location', exact: true }).click();
    await page.getByPlaceholder('Search city...').fill('lond');
    await page.getByRole('option', { name: 'London, United Kingdom' }).click();
    assert.match(space(await page.textContent('[data-tile="qibla"]')), /119°\s*London, United Kingdom/);
    assert.match(space(await page.getByRole('combobox', { name: 'Calculation method' }).textContent()), /Muslim World League/);
    // The shell saved the new place with the account: it survives a reload.
    await page.reload();
    await navButton(page, 'en').click();
    assert.match(space(await page.textContent('[data-tile="qibla"]')), /London, United Kingdom/);
    await context.close();
  });
});
