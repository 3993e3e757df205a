// Journey 1 in the native window: the first start creates "Default Reader" in the app's data
// folder and shows the home dashboard; Arabic turns the window right to left and asks the
// service for Arabic chapter names; the next start is right to left from its first paint.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { readAccountsFile, startNativeJourney } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);

/** The sliding pill covers the navigation button marked as the current page. */
async function pillUnderCurrent(ui) {
  await ui.waitFor(
    `(() => {
    const current = document.querySelector('nav [aria-current="page"]');
    const pill = document.querySelector('nav .shell-nav-pill');
    if (!current || !pill) return false;
    const a = current.getBoundingClientRect();
    const b = pill.getBoundingClientRect();
    return Math.abs(a.left - b.left) < 3 && Math.abs(a.width - b.width) < 3;
  })()`,
    { timeoutMs: 3_000 },
  );
}

describe('journey 1: first start, Arabic, restart (native window)', { skip }, () => {
  let home;
  let ui;

  before(async () => ({ home, ui } = await j.open({ untilHome: false })));
  after(() => j?.close(ui));

  it('creates the default account and greets it with the dates and the next prayer', async () => {
    await ui.waitFor(`document.querySelector('h1')?.textContent === 'As-salamu alaykum, Default Reader!'`);
    const hero = await ui.js(`return document.querySelector('h1').parentElement.textContent`);
    assert.match(hero, /\d{4} AH/);
    await ui.find('button', /^Next prayer\s*(Fajr|Sunrise|Dhuhr|Asr|Maghrib|Isha)/);
    // The embedded assets hold the worker's file, but the window never registers it.
    const worker = await ui.app.evaluate(`async () => [
      (await fetch('/sw.js')).ok,
      navigator.serviceWorker ? (await navigator.serviceWorker.getRegistrations()).length : 0,
    ]`);
    assert.deepEqual(worker, { ok: true, value: [true, 0] });
    const doc = readAccountsFile(home);
    assert.deepEqual(
      doc?.profiles.map((p) => p.name),
      ['Default Reader'],
    );
    await ui.shot('journey1-native-home-en');
  });

  it('switches the window to Arabic, right to left', async () => {
    j.fake.clearRequests();
    await ui.click('button', 'Settings');
    await ui.click('button', 'العربية (RTL)');
    await ui.waitFor(`document.documentElement.dir === 'rtl' && document.documentElement.lang === 'ar'`);
    await ui.click('button[aria-label]', /^(إغلاق|Close)$/);
    await ui.find('nav button', 'الرئيسية');
    const asked = j.fake.requests.map((r) => r.path + r.search);
    assert.ok(asked.includes('/api/v4/chapters?language=ar'), asked.join('\n'));
    const [brand, navX] = await ui.js(`return [document.querySelector('header button').getBoundingClientRect().x,
      document.querySelector('nav').getBoundingClientRect().x]`);
    assert.ok(brand > navX, `brand ${brand} right of the navigation ${navX}`);
    await ui.shot('journey1-native-home-ar');
  });

  it('keeps the navigation pill under the current button after the switch', async () => {
    await pillUnderCurrent(ui);
  });

  it('is right to left from the first paint of the next start', async () => {
    await ui.close();
    ui = await j.start(home);
    // The boot script has applied the stored language before the app script mounted anything.
    const state = await ui.js(
      `return [document.documentElement.dir, document.documentElement.lang, localStorage.getItem('miraq-ui-lang')]`,
    );
    assert.deepEqual(state, ['rtl', 'ar', 'ar']);
    await ui.find('nav button', 'الرئيسية');
    await pillUnderCurrent(ui);
    await ui.shot('journey1-native-restart-ar');
  });
});
