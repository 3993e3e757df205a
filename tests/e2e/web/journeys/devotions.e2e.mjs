// Journey 5 in the web page: 33 tasbih taps and one completed adhkar entry move the account's
// totals; the prayer view with another city, method and school; a reminder set for the next
// minute fires exactly once on the page's (fake) clock.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { closeWebJourney, nav, openWebJourney, shot, squash, storedAccounts } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();
const activeProfile = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);

describe('journey 5: devotions (web page)', { skip }, () => {
  let j;
  let context;
  let page;

  before(async () => ({ j, context, page } = await openWebJourney({ installClock: true })));

  after(() => closeWebJourney(j, context));

  it('counts 33 tasbih taps and a completed adhkar entry into the account', async () => {
    await nav(page, 'Adhkar & Tasbih').click();
    const counter = page.getByTestId('tasbih-count');
    for (let i = 0; i < 33; i++) await counter.click();
    await page.getByText('Tasbih total: 33').waitFor();
    const first = page.getByRole('article').first();
    await first.getByRole('button', { name: '0 / 1' }).click();
    await first.getByRole('button', { name: '1 / 1' }).waitFor();
    await shot(page, 'journey5-adhkar');
    await page.waitForFunction(() => {
      const doc = JSON.parse(window.localStorage.getItem('miraq:accounts_v1'));
      const p = doc.profiles.find((x) => x.id === doc.activeProfileId);
      return p.totalTasbihCount === 33 && p.activityLog['2025-01-01']?.adhkarCompleted === 1;
    });
    const day = activeProfile(await storedAccounts(page)).activityLog['2025-01-01'];
    assert.equal(day.adhkarCompleted, 1);
  });

  it('computes the times for another city, method and school', async () => {
    await nav(page, 'Prayer & Azan').click();
    const rows = async () =>
      Object.fromEntries(
        (
          await page
            .getByRole('listitem')
            .filter({ hasText: /^(Fajr|Sunrise|Dhuhr|Asr|Maghrib|Isha)/ })
            .allTextContents()
        ).map((t) =>
          squash(t)
            .match(/^([A-Za-z]+)\s*(.+)$/)
            .slice(1),
        ),
      );
    await page.getByRole('combobox', { name: 'Location', exact: true }).click();
    await page.getByPlaceholder('Search city...').fill('lond');
    await page.getByRole('option', { name: 'London, United Kingdom' }).click();
    await page.getByRole('combobox', { name: 'Calculation method' }).click();
    await page.getByRole('option', { name: /Muslim World League/ }).click();
    const shafi = await rows();
    await page.getByRole('button', { name: 'Hanafi' }).click();
    await page.waitForFunction((asr) => !document.body.textContent.includes(`Asr${asr}`), shafi.Asr);
    const hanafi = await rows();
    const minutes = (t) => {
      const [, h, m, ap] = t.match(/(\d+):(\d+)\s*(AM|PM)/);
      return ((Number(h) % 12) + (ap === 'PM' ? 12 : 0)) * 60 + Number(m);
    };
    // The Hanafi shadow rule puts Asr later; nothing else moves.
    assert.ok(minutes(hanafi.Asr) > minutes(shafi.Asr), `${shafi.Asr} -> ${hanafi.Asr}`);
    assert.deepEqual({ ...hanafi, Asr: null }, { ...shafi, Asr: null });
    assert.match(squash(await page.locator('main').textContent()), /119°\s*London, United Kingdom/);
    const config = activeProfile(await storedAccounts(page)).prayerConfig;
    assert.equal(config.madhab, 'hanafi', JSON.stringify(config));
    assert.match(JSON.stringify(config), /London/);
    await shot(page, 'journey5-prayer-london', { fullPage: true, readme: 'prayer' });
  });

  it('fires a reminder set for the next minute once', async () => {
    const clock = await page.evaluate(() => {
      const d = new Date(Date.now() + 60_000);
      return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
    });
    const row = page.getByRole('listitem').filter({ hasText: 'Daily Quran reading goal' });
    await row.getByRole('switch').click();
    await row.getByRole('textbox').fill(clock);
    await page.evaluate(() => {
      window.__reminderToasts = 0;
      new window.MutationObserver(() => {
        const status = document.querySelector('[role="status"]');
        if (status?.textContent?.includes('Daily Quran reading goal') && !window.__reminderShown) window.__reminderToasts++;
        window.__reminderShown = !!status?.textContent?.includes('Daily Quran reading goal');
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    // Two and a half minutes of 30-second checks: the minute comes and goes.
    let pictured = false;
    for (let i = 0; i < 30; i++) {
      await page.clock.runFor(5_000);
      if (!pictured && (await page.evaluate(() => window.__reminderShown))) {
        pictured = true;
        await shot(page, 'journey5-reminder-toast');
      }
    }
    assert.equal(await page.evaluate(() => window.__reminderToasts), 1);
  });
});
