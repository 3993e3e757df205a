// Journey 1 in the web page: a first start creates "Default Reader" and shows the home
// dashboard; switching to Arabic turns the whole interface right to left and asks the service
// for Arabic chapter names; after a restart the page is right to left before the app's script runs.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { NOON_UTC, closeWebJourney, nav, openApp, openWebJourney, shot, squash, storedAccounts } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();

describe('journey 1: first start, Arabic, restart (web page)', { skip }, () => {
  let j;
  let context;
  let page;

  before(async () => ({ j, context, page } = await openWebJourney({ open: false })));

  after(() => closeWebJourney(j, context));

  it('creates the default account and greets it with the dates and the next prayer', async () => {
    await openApp(page, `${j.site.url}/`);
    const hero = page.getByRole('heading', { level: 1 });
    assert.equal(await hero.textContent(), 'As-salamu alaykum, Default Reader!');
    const dates = squash(await page.locator('.home-hero p, [class*="hero"] p').first().textContent());
    assert.match(dates, /^Wednesday, Jan 1 · Rajab \d+, 1446 AH$/);
    const next = squash(await page.getByRole('button', { name: /^Next prayer/ }).textContent());
    assert.match(next, /^Next prayer\s*Asr\s*00:29:00 · Makkah, Saudi Arabia$/);
    const doc = await storedAccounts(page);
    assert.deepEqual(
      doc.profiles.map((p) => p.name),
      ['Default Reader'],
    );
    assert.equal(doc.activeProfileId, doc.profiles[0].id);
    await shot(page, 'journey1-home-en', { fullPage: true, readme: 'home' });
  });

  it('switches the whole interface to Arabic, right to left', async () => {
    j.fake.clearRequests();
    await page.getByRole('button', { name: 'Settings' }).click();
    await page.getByRole('button', { name: 'العربية (RTL)' }).click();
    await page.waitForFunction(() => document.documentElement.dir === 'rtl');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ar');
    await shot(page, 'journey1-settings-ar');
    await page.keyboard.press('Escape');
    await nav(page, 'الرئيسية').waitFor();
    const asked = j.fake.requests.map((r) => r.path + r.search);
    assert.ok(asked.includes('/api/v4/chapters?language=ar'), asked.join('\n'));
    // Laid out from the right: the brand sits right of the navigation, which sits right of search.
    const box = async (loc) => (await loc.boundingBox()).x;
    const brand = await box(page.locator('header button').first());
    const navX = await box(page.getByRole('navigation', { name: 'Workspace navigation' }));
    assert.ok(brand > navX, `brand ${brand} should be right of the navigation ${navX}`);
    const direction = await page.$eval('main', (el) => window.getComputedStyle(el).direction);
    assert.equal(direction, 'rtl');
    // The navigation pill moved under the current button, now at the right.
    await page.waitForFunction(() => {
      const a = document.querySelector('nav [aria-current="page"]')?.getBoundingClientRect();
      const b = document.querySelector('nav .shell-nav-pill')?.getBoundingClientRect();
      return a && b && Math.abs(a.left - b.left) < 3 && Math.abs(a.width - b.width) < 3;
    });
    await shot(page, 'journey1-home-ar', { fullPage: true, readme: 'home-arabic' });
  });

  it('paints right to left on the next start before the app script has run', async () => {
    let release;
    const held = new Promise((r) => (release = r));
    let scriptAsked;
    const asked = new Promise((r) => (scriptAsked = r));
    await context.route(/\/assets\/.*\.js$/, async (route) => {
      scriptAsked();
      await held;
      await route.continue();
    });
    const fresh = await context.newPage();
    await fresh.clock.setFixedTime(NOON_UTC);
    const loading = fresh.goto(`${j.site.url}/`);
    await asked;
    const early = await fresh.evaluate(() => ({
      dir: document.documentElement.dir,
      lang: document.documentElement.lang,
      mounted: document.getElementById('app').childElementCount,
    }));
    assert.deepEqual(early, { dir: 'rtl', lang: 'ar', mounted: 0 });
    release();
    await loading;
    await nav(fresh, 'الرئيسية').waitFor();
    await context.unroute(/\/assets\/.*\.js$/);
    await shot(fresh, 'journey1-restart-ar');
    await fresh.close();
  });
});
