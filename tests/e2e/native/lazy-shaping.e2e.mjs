// Lazy shaping in the native window: a row is drawn from its own shaping once it comes within the
// margin of the view, also when the engine skips its layout off screen (content-visibility) and
// after switching word-by-word on re-renders every row. The window has no scroll anchoring, so
// rows above grow under the reader; each check holds its row in place while it waits.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../lib/journeys.mjs';
import { noDisplayReason } from '../lib/webdriver.mjs';
import { Keys, startNativeJourney } from './journeys/nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);

const row = (key) => `document.querySelector('[id="verse-${key}"]')`;
const stripShaped = (key) => `${row(key)}.querySelectorAll('.wbw-arabic svg.shaped-glyphs').length`;
const stripWords = (key) => `${row(key)}.querySelectorAll('.wbw-arabic').length`;
const lineShaped = (key) => `${row(key)}.querySelector('.verse-arabic').dataset.shaped === 'true'`;
// Scrolls so that the row's top (or bottom) sits `offset` px from the window's top; with every
// poll, as the rows above it take their real height.
const holdTop = (key, offset) => `(scrollBy(0, ${row(key)}.getBoundingClientRect().top - (${offset})), true)`;
const holdBottom = (key, offset) => `(scrollBy(0, ${row(key)}.getBoundingClientRect().bottom - (${offset})), true)`;

// Frames in which the line is on screen in the engine's own drawing, recorded from the next frame
// on; each frame's check runs before the frame is drawn, after the page's own work for it.
const watchEngineDrawn = (key) => `window.engineDrawn = []; const line = () => ${row(key)}?.querySelector('.verse-arabic');
  const tick = () => { if (!window.engineDrawn) return; const l = line(); const box = l?.getBoundingClientRect();
    if (box && box.height > 0 && box.bottom > 0 && box.top < innerHeight && l.dataset.shaped !== 'true') window.engineDrawn.push(Math.round(performance.now()));
    requestAnimationFrame(tick); };
  requestAnimationFrame(tick); return true;`;
const stopWatching = `const frames = window.engineDrawn; window.engineDrawn = null; return frames;`;

describe('lazy shaping (native window)', { skip }, () => {
  let ui;

  before(async () => ({ ui } = await j.open()));
  after(() => j?.close(ui));

  // The verse line and every word of its word-by-word strip.
  async function waitShaped(key, hold) {
    const shaped = `${lineShaped(key)} && ${stripWords(key)} > 0 && ${stripShaped(key)} === ${stripWords(key)}`;
    await ui.waitFor(`${hold} && ${shaped}`, { timeoutMs: 40_000 }).catch(async (error) => {
      const seen = await ui.js(`const box = ${row(key)}.getBoundingClientRect();
        return JSON.stringify({ top: box.top | 0, bottom: box.bottom | 0, window: innerHeight,
          line: ${row(key)}.querySelector('.verse-arabic').dataset.shaped ?? null, strip: ${stripShaped(key)}, words: ${stripWords(key)} });`);
      error.message += ` (seen: ${seen})`;
      throw error;
    });
  }

  it('shapes the rows just outside the window, whose layout is skipped, with word-by-word on', async () => {
    await ui.keys(Keys.Control, 'k');
    await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', '2:255');
    await ui.click('button', 'Jump to Al-Baqarah 2:255');
    await ui.waitFor(`${lineShaped('2:255')}`, { timeoutMs: 40_000 });

    await ui.click('button', 'Settings');
    await ui.click('button', 'Arabic & Script');
    await ui.click('[role="switch"]', 'Show word-by-word meanings');
    await ui.click('button', 'Translations');
    await ui.click('label.settings-translation', /^Standard English Rendering/);
    await ui.keys(Keys.Escape);
    await ui.waitFor(`${row('2:255')}?.querySelector('.wbw-strip')?.children.length > 40`);

    // In the centre, as a reader who jumped there sees it.
    await waitShaped('2:255', holdTop('2:255', 'innerHeight / 2 - 100'));
    // 300 px below the window and above it: within the shaping margin, out of the engine's.
    await waitShaped('2:260', holdTop('2:260', 'innerHeight + 300'));
    await waitShaped('2:250', holdBottom('2:250', '-300'));
  });

  // Rows are shaped as the observer reports them, a frame after they come near; a jump or a new
  // chapter must not show its verses for that frame with the engine's misplaced marks.
  it("draws a jump's verse and a new chapter's first verse shaped from their first frame on screen", async () => {
    // Into another chapter, far down it: the rows there are drawn as the jump begins.
    for (const key of ['3:150', '2:200']) {
      await ui.js(watchEngineDrawn(key));
      await ui.keys(Keys.Control, 'k');
      await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', key);
      await ui.click('button', new RegExp(`^Jump to .* ${key}$`));
      const box = `${row(key)}.getBoundingClientRect()`;
      await ui.waitFor(`${row(key)} && ${lineShaped(key)} && Math.abs(${box}.top + ${box}.height / 2 - innerHeight / 2) < 40`, {
        timeoutMs: 40_000,
      });
      assert.deepEqual(await ui.js(stopWatching), [], `frames showing ${key} in the engine drawing`);
    }

    await ui.js(watchEngineDrawn('3:1'));
    await ui.click('button', 'Next surah');
    await ui.waitFor(`${row('3:1')} && ${lineShaped('3:1')}`, { timeoutMs: 40_000 });
    assert.deepEqual(await ui.js(stopWatching), [], 'frames showing 3:1 in the engine drawing');
  });
});
