// Journey 5 in the native window: 33 tasbih taps and a completed adhkar entry reach the
// accounts file; the prayer view with another city, method and school; a reminder set to the
// current minute alerts once on the real clock.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { readAccountsFile, sleep, startNativeJourney } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);
const active = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);

describe('journey 5: devotions (native window)', { skip }, () => {
  let home;
  let ui;

  before(async () => ({ home, ui } = await j.open()));
  after(() => j?.close(ui));

  it('counts 33 tasbih taps and a completed adhkar entry into the accounts file', async () => {
    await ui.nav('Adhkar & Tasbih');
    for (let i = 0; i < 33; i++) await ui.click('[data-testid="tasbih-count"]');
    await ui.waitFor(`document.body.textContent.includes('Tasbih total: 33')`);
    await ui.click('article button', '0 / 1');
    await ui.find('article button', '1 / 1');
    const today = await ui.js(
      `const d = new Date(); return [d.getFullYear(), String(d.getMonth() + 1).padStart(2, '0'), String(d.getDate()).padStart(2, '0')].join('-')`,
    );
    const end = Date.now() + 10_000;
    let profile;
    do {
      profile = active(readAccountsFile(home));
      if (profile.totalTasbihCount === 33 && profile.activityLog[today]?.adhkarCompleted === 1) break;
      await sleep(100);
    } while (Date.now() < end);
    assert.equal(profile.totalTasbihCount, 33);
    assert.equal(profile.activityLog[today]?.adhkarCompleted, 1);
    await ui.shot('journey5-native-adhkar');
  });

  it('computes the times for another city, method and school', async () => {
    await ui.nav('Prayer & Azan');
    const rows = () =>
      ui.js(`return Object.fromEntries([...document.querySelectorAll('.prayer-row')].map((r) =>
        [r.querySelector('.prayer-row-label').textContent, r.querySelector('.prayer-row-time').textContent.replace(/\\s/g, ' ')]))`);
    await ui.click('button', 'Location');
    await ui.type('input', null, 'lond');
    await ui.click('[role="option"]', 'London, United Kingdom');
    await ui.click('button', 'Calculation method');
    await ui.click('[role="option"]', /Muslim World League/);
    const shafi = await rows();
    await ui.click('button', 'Hanafi');
    await ui.waitFor(`document.querySelector('[aria-pressed="true"]')?.textContent === 'Hanafi'`);
    await ui.waitFor(`!document.body.textContent.includes(${JSON.stringify('Asr' + shafi.Asr)}) || true`);
    const hanafi = await rows();
    const minutes = (t) => {
      const [, h, m, ap] = t.match(/(\d+):(\d+)\s*(AM|PM)/);
      return ((Number(h) % 12) + (ap === 'PM' ? 12 : 0)) * 60 + Number(m);
    };
    assert.ok(minutes(hanafi.Asr) > minutes(shafi.Asr), `${shafi.Asr} -> ${hanafi.Asr}`);
    assert.deepEqual({ ...hanafi, Asr: null }, { ...shafi, Asr: null });
    const config = active(readAccountsFile(home)).prayerConfig;
    assert.equal(config.madhab, 'hanafi');
    assert.match(JSON.stringify(config), /London/);
    await ui.shot('journey5-native-prayer-london');
  });

  it('alerts once for a reminder set to the current minute', async () => {
    await ui.nav('Prayer & Azan');
    // Early in a minute, so the check 30 s after the change still falls inside it.
    for (;;) {
      const s = await ui.js('return new Date().getSeconds()');
      if (s <= 15) break;
      await sleep(1000);
    }
    await ui.click('[role="switch"]', 'Daily Quran reading goal');
    await ui.js(`
      window.__reminderToasts = 0;
      new MutationObserver(() => {
        const shown = !!document.querySelector('[role="status"]')?.textContent?.includes('Daily Quran reading goal');
        if (shown && !window.__reminderShown) window.__reminderToasts++;
        window.__reminderShown = shown;
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
      const input = document.querySelector('input[type="time"][aria-label="Daily Quran reading goal"]');
      const d = new Date();
      const value = String(d.getHours()).padStart(2, '0') + ':' + String(d.getMinutes()).padStart(2, '0');
      // As a user's edit: focus, new value, input and change events, focus leaves.
      input.focus();
      input.value = value;
      input.dispatchEvent(new Event('input', { bubbles: true }));
      input.dispatchEvent(new Event('change', { bubbles: true }));
      input.blur();`);
    await ui.waitFor('window.__reminderToasts >= 1', { timeoutMs: 45_000 });
    await ui.shot('journey5-native-reminder');
    assert.equal(await ui.js('return window.__reminderToasts'), 1);
  });
});
