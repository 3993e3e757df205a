// Journey 3 in the native window: repeat 2×, a sleep timer and an ambient preset set on the
// listening stage; chapter 1 played from the reader with the marks following verse and word,
// each verse twice; after closing the window and starting again, play goes on from the pause.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { readAccountsFile, startNativeJourney } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);
const active = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);
const BAR = 'footer[aria-label="Recitation player"]';

describe('journey 3: listening (native window)', { skip }, () => {
  let home;
  let ui;

  before(async () => ({ home, ui } = await j.open()));
  after(() => j?.close(ui));

  it('sets repeat 2×, a sleep timer and an ambient preset on the listening stage', async () => {
    await ui.nav('Listening');
    await ui.click(`${BAR} button`, 'Repeat');
    await ui.waitFor(`document.querySelector('${BAR} button[aria-label="Repeat"]').getAttribute('aria-pressed') === 'true'`);
    await ui.click(`${BAR} button`, 'Sleep timer');
    await ui.click('[role="option"]', '10m timer');
    await ui.click('button', 'Soft Rain');
    await ui.waitFor(
      `document.querySelector('[aria-pressed="true"]') && [...document.querySelectorAll('button[aria-pressed="true"]')].some((b) => b.textContent === 'Soft Rain')`,
    );
    // The stage's verse is drawn from the page's own shaping before it is photographed.
    await ui.waitFor(`document.querySelector('.stage-empty') || document.querySelector('.stage-arabic')?.dataset.shaped === 'true'`);
    await ui.shot('journey3-native-listening-stage', { readme: 'listening-stage' });
  });

  it('plays chapter 1 from the reader, following verse and word, each verse twice', async () => {
    await ui.nav('Quran');
    await ui.waitFor(`document.querySelector('h1')?.textContent === '1. Al-Fatihah'`);
    await ui.js(`
      const ids = new WeakMap(); let next = 0; window.__marks = [];
      new MutationObserver((changes) => {
        for (const c of changes) {
          const el = c.target;
          if (el.getAttribute(c.attributeName) !== 'true') continue;
          if (!ids.has(el)) ids.set(el, next++);
          window.__marks.push([c.attributeName === 'data-active-verse' ? 'verse' : 'word', el.closest('[id^="verse-"]')?.id ?? null, ids.get(el)]);
        }
      }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['data-active-verse', 'data-active-word'] });`);
    await ui.click('button', 'Play surah');
    await ui.waitFor(`document.querySelector('[id="verse-1:3"]')?.getAttribute('data-active-verse') === 'true'`, { timeoutMs: 30_000 });
    await ui.waitFor(`document.querySelector('[id="verse-1:3"] .verse-arabic')?.dataset.shaped === 'true'`);
    await ui.shot('journey3-native-reader-following', { readme: 'reader-study' });
    const marks = await ui.js('return window.__marks');
    const verses = [...new Set(marks.filter((m) => m[0] === 'verse').map((m) => m[1]))];
    assert.deepEqual(verses.slice(0, 3), ['verse-1:1', 'verse-1:2', 'verse-1:3']);
    const words = marks.filter((m) => m[0] === 'word');
    const first = words.find((m) => m[1] === 'verse-1:1')[2];
    const beforeVerse2 = words.slice(
      0,
      words.findIndex((m) => m[1] === 'verse-1:2'),
    );
    assert.equal(beforeVerse2.filter((m) => m[2] === first).length, 2, JSON.stringify(beforeVerse2));
  });

  it('goes on from the paused position after the window is closed and opened again', async () => {
    await ui.click('button', 'Pause');
    await ui.find('button', 'Play surah');
    await ui.close();
    ui = await j.start(home);
    await ui.find('nav button', 'Home');
    const session = await ui.js(`return JSON.parse(localStorage.getItem('miraq:playback-session'))`);
    assert.equal(session?.chapterId, 1, JSON.stringify(session));
    assert.ok(session.currentTimeMs > 1500, JSON.stringify(session));
    // The verse the stage shows once playing tells where it went on from.
    await ui.nav('Listening');
    await ui.js(`window.__shown = [];
      setInterval(() => {
        const key = document.querySelector('.listening-stage')?.textContent.match(/(?:^|\\D)(1:\\d)(?!\\d)/)?.[1];
        if (key && window.__shown.at(-1) !== key) window.__shown.push(key);
      }, 50);`);
    await ui.click(`${BAR} button`, 'Play surah');
    await ui.waitFor(`document.querySelector('${BAR} button[aria-label="Pause"]')`);
    await ui.waitFor(`window.__shown.includes(${JSON.stringify(session.activeVerseKey)})`, { timeoutMs: 20_000 });
    const shown = await ui.js('return window.__shown');
    // Playing from the start would have shown the first verses again on the way.
    assert.ok(!shown.slice(1).includes('1:2'), JSON.stringify(shown));
    await ui.shot('journey3-native-resumed');
    assert.equal(active(readAccountsFile(home)).settings.ambientSound, 'rain');
  });
});
