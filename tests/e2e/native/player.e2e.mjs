// The recitation player in the window on MP3 files without an Info header, whose length the
// engine learns only after the metadata: the bar shows the length once known, Pause pauses the
// file in place (no reload), and while another chapter is open the bar names and pauses the one
// that plays.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../lib/journeys.mjs';
import { noDisplayReason } from '../lib/webdriver.mjs';
import { Keys, startNativeJourney } from './journeys/nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney({ bareAudio: true });
const skip = journeySkipReason() || (j ? false : noDisplayReason);
const BAR = 'footer[aria-label="Recitation player"]';
const PLAY = `${BAR} button.player-bar-play`;
// The reader's own play button; the bar stays hidden on the Quran view.
const READER_PLAY = 'button.reader-play';

describe('recitation player in the window, files without a length header', { skip }, () => {
  let ui;

  before(async () => {
    ({ ui } = await j.open());
    // Every load and start of a media element is counted, and the recitation's element kept,
    // so a press that reloads instead of pausing shows.
    await ui.js(`
      window.__media = { loads: 0, plays: 0, element: null };
      const { load, play } = HTMLMediaElement.prototype;
      HTMLMediaElement.prototype.load = function () { window.__media.loads++; return load.call(this); };
      HTMLMediaElement.prototype.play = function () {
        window.__media.plays++;
        if (this.preload === 'metadata') window.__media.element = this;
        return play.call(this);
      };`);
  });
  after(() => j?.close(ui));

  const press = async (css, name) => {
    await ui.find(css, name);
    await ui.js(`document.querySelector('${css}').click()`);
  };
  const media = () =>
    ui.js(
      'const m = window.__media; return { loads: m.loads, plays: m.plays, paused: m.element?.paused ?? null, time: m.element?.currentTime ?? 0, duration: m.element?.duration ?? 0 }',
    );

  it('learns the length after the metadata and pauses in place at the first press', async () => {
    // A chapter of over a minute, so that the file still plays after the presses on a busy machine.
    await ui.nav('Quran');
    await ui.keys(Keys.Control, 'k');
    await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', '18');
    await ui.click('button', 'Jump to 18. Al-Kahf');
    await ui.waitFor(`document.querySelector('h1')?.textContent === '18. Al-Kahf'`);
    j.fake.clearRequests();
    await ui.click(READER_PLAY, 'Play surah');
    await ui
      .waitFor(`document.querySelector('[id="verse-18:2"]')?.getAttribute('data-active-verse') === 'true'`, { timeoutMs: 30_000 })
      .catch((error) => {
        // What the engine asked the service for, with the ranges, to tell a stalled load from a slow one.
        const asked = j.fake.requests.filter((r) => r.path.endsWith('.mp3')).map((r) => ({ method: r.method, range: r.range, at: r.at }));
        error.message += `\nrecitation requests: ${JSON.stringify(asked)}`;
        throw error;
      });
    // The scrubber's end is the file's length (over a minute for 110 verses), not a placeholder.
    await ui.waitFor(`(window.__media.element?.duration ?? 0) > 60`);
    const playing = await media();
    assert.equal(playing.paused, false);

    // Pressed where it is: the reader follows the recitation, so the page may move under a
    // pointer aimed a moment before.
    await press(READER_PLAY, 'Pause');
    await ui.find(READER_PLAY, 'Play surah');
    const paused = await media();
    assert.equal(paused.paused, true);
    assert.equal(paused.loads, playing.loads, 'the press reloaded the file');
    assert.equal(paused.plays, playing.plays, 'the press started the file again');

    // Playing again goes on from the paused place in the same file, and the bar, shown on the
    // listening stage, has the length as the scrubber's end.
    await press(READER_PLAY, 'Play surah');
    await ui.find(READER_PLAY, 'Pause');
    await ui.waitFor(`window.__media.element.currentTime > ${paused.time + 0.2}`);
    assert.equal((await media()).loads, playing.loads);
    await ui.nav('Listening');
    const end = await ui.js(`return Number(document.querySelector('${BAR} input[aria-label="Audio position"]').max)`);
    assert.ok(Math.abs(end - playing.duration * 1000) < 2, `scrubber end ${end}`);
  });

  it('names and pauses the playing chapter while another one is open', async () => {
    await ui.keys(Keys.Control, 'k');
    await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', '1:5');
    await ui.click('button', 'Jump to Al-Fatihah 1:5');
    await ui.waitFor(`document.querySelector('h1')?.textContent === '1. Al-Fatihah'`);
    await ui.nav('Home');
    // The reader followed the recitation far down; Home is shorter, and the page's offset must
    // be within it, or the window aims presses on the fixed bar at the wrong place.
    const scroll = await ui.js('const r = document.scrollingElement; return [r.scrollTop, r.scrollHeight - r.clientHeight];');
    assert.ok(scroll[0] <= Math.max(0, scroll[1]), `scrolled ${scroll[0]} of ${scroll[1]}`);
    await ui.waitFor(`/^18\\. Al-Kahf \\(18:\\d+\\)$/.test(document.querySelector('${BAR} .player-bar-title')?.textContent ?? '')`);
    const before = await media();
    assert.equal(before.paused, false);

    await ui.click(PLAY, 'Pause');
    // Off the listening stage the bar goes away with the playback.
    await ui.waitFor(`!document.querySelector('${BAR}') && window.__media.element.paused`);
    const after = await media();
    assert.equal(after.paused, true);
    assert.equal(after.loads, before.loads, 'the press loaded another chapter');
    assert.equal(after.plays, before.plays);
  });
});
