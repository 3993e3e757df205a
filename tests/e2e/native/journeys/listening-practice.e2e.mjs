// Listening practice in the native window, on the fake's generated recitation of chapter 1:
// the stage's speed picker plays at 1.5× with the pitch kept, a range 1:1–1:3 heard twice shows
// 1, 2, 3, 1, 2, 3 and stops, and a 2 s gap after a verse lasts 2 s with the verse still shown.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { readAccountsFile, startNativeJourney } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);
const active = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);
const STAGE = 'section.listening-stage';

describe('listening practice (native window)', { skip }, () => {
  let home;
  let ui;
  const choose = async (picker, option) => {
    await ui.click(`${STAGE} button`, picker);
    await ui.click(`${STAGE} [role="option"]`, option);
  };

  before(async () => {
    ({ home, ui } = await j.open());
    // Keeps the recitation's element (the one loading metadata only) and its play and pause times.
    await ui.js(`
      const play = HTMLMediaElement.prototype.play;
      HTMLMediaElement.prototype.play = function (...args) {
        if (this.preload === 'metadata' && window.__recitation !== this) {
          window.__recitation = this;
          window.__mediaEvents = [];
          for (const type of ['play', 'pause']) {
            this.addEventListener(type, () => window.__mediaEvents.push({
              type, at: performance.now(), shown: document.querySelector('.stage-focus')?.getAttribute('data-verse-key') ?? null,
            }));
          }
        }
        return play.apply(this, args);
      };`);
    await ui.nav('Listening');
  });
  after(() => j?.close(ui));

  it('repeats the range 1:1–1:3 twice at 1.5×, exactly, then stops', async () => {
    await choose('Recitation speed', '1.5×');
    await choose('From', '1:1');
    await choose('To', '1:3');
    await choose('Times', '2×');
    await ui.js(`
      // The stage shows 1:1 already, so the range's first verse adds no new block.
      window.__shown = [document.querySelector('.stage-focus').getAttribute('data-verse-key')];
      new MutationObserver((changes) => {
        for (const c of changes) for (const node of c.addedNodes) {
          if (node.nodeType === 1 && node.matches('.stage-focus')) window.__shown.push(node.getAttribute('data-verse-key'));
        }
      }).observe(document.querySelector('.stage-hero'), { childList: true, subtree: true });`);
    await ui.click(`${STAGE} button`, 'Repeat these verses');
    await ui.find(`${STAGE} button`, 'Pause');
    await ui.find(`${STAGE} button`, 'Play surah');
    const run = await ui.js(
      `return { shown: window.__shown, rate: window.__recitation.playbackRate, pitch: window.__recitation.preservesPitch, paused: window.__recitation.paused }`,
    );
    assert.deepEqual(run, { shown: ['1:1', '1:2', '1:3', '1:1', '1:2', '1:3'], rate: 1.5, pitch: true, paused: true });
    await ui.shot('native-listening-practice-range');
    await ui.click(`${STAGE} button`, /^Stop repeating/);
    await ui.find(`${STAGE} button`, 'Repeat these verses');
    assert.equal(active(readAccountsFile(home)).settings.playbackSpeed, 1.5);
  });

  it('waits 2 s after a verse with the verse still shown, then plays on', async () => {
    await choose('Recitation speed', '1×');
    await choose('Gap after verse', 'Gap after verse: 2 s');
    await choose('Play from', '1:1');
    await ui.js('window.__mediaEvents = []');
    await ui.click(`${STAGE} button`, 'Play from 1:1');
    await ui.waitFor(`window.__mediaEvents.filter((e) => e.type === 'play').length >= 2`);
    await ui.click(`${STAGE} button`, 'Pause');
    const events = await ui.js('return window.__mediaEvents');
    const pause = events.find((e) => e.type === 'pause');
    const resume = events.find((e) => e.type === 'play' && e.at > pause.at);
    const gap = resume.at - pause.at;
    assert.ok(Math.abs(gap - 2000) <= 300, `waited ${gap.toFixed(0)} ms: ${JSON.stringify(events)}`);
    assert.deepEqual([pause.shown, resume.shown], ['1:1', '1:1']);
  });
});
