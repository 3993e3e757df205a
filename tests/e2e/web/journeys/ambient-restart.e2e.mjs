// An ambient sound stored in the settings, in Chromium with its usual rule that audio starts
// only from a user's gesture: after a restart the sound's audio context opens held back, and the
// first play press lets it sound.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { hasChromium } from '../../lib/chromium.mjs';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { closeWebJourney, nav, openApp, openWebJourney } from './webApp.mjs';

const skip = !hasChromium ? 'no /usr/bin/chromium' : journeySkipReason();

describe('ambient sound after a restart (web page)', { skip }, () => {
  let j;
  let context;
  let page;

  before(async () => {
    ({ j, context, page } = await openWebJourney({ open: false, autoplayPolicy: 'document-user-activation-required' }));
    // Every audio context the page opens is kept where the test can read its state, and says
    // the state it opened in: the engine decides that at once, and a test's own script in the
    // page would count as a user's gesture if it ran before.
    await context.addInitScript(() => {
      const Native = window.AudioContext;
      window.__contexts = [];
      window.AudioContext = class extends Native {
        constructor(...args) {
          super(...args);
          window.__contexts.push(this);
          console.log(`audio context opened ${this.state}`);
        }
      };
    });
    await openApp(page, `${j.site.url}/`);
  });

  after(() => closeWebJourney(j, context));

  it('resumes the held-back ambient context at the first play press', async () => {
    await nav(page, 'Listening').click();
    await page.getByRole('button', { name: 'Soft Rain' }).click();
    await page.waitForFunction(() => {
      const doc = JSON.parse(window.localStorage.getItem('miraq:accounts_v1'));
      return doc.profiles.find((p) => p.id === doc.activeProfileId).settings.ambientSound === 'rain';
    });

    // A restart: a new tab on the same profile has had no gesture yet (a reload can inherit the
    // old document's), so the stored sound's context is opened suspended. Nothing of the test
    // runs in the page until it has opened.
    await page.close();
    page = await context.newPage();
    const opened = page.waitForEvent('console', { predicate: (m) => m.text().startsWith('audio context opened') });
    await page.goto(`${j.site.url}/`);
    assert.equal((await opened).text(), 'audio context opened suspended');
    await page.locator('nav').first().waitFor();
    assert.equal(await page.evaluate(() => window.__contexts.length), 1);
    assert.equal(await page.evaluate(() => window.__contexts[0].state), 'suspended');

    await nav(page, 'Listening').click();
    const bar = page.getByRole('contentinfo', { name: 'Recitation player' });
    await bar.getByRole('button', { name: 'Play surah' }).click();
    await page.waitForFunction(() => window.__contexts.at(-1).state === 'running', null, { timeout: 10_000 });
    assert.equal(await page.evaluate(() => window.__contexts.length), 1);
  });
});
