// Journey 4 in the native window: chapter 1 and juz 30 saved for the selected reciter (the host
// downloads every file into the vault), then the content service gone and the app started
// again: the drawer's audio filter lists the saved chapters, chapter 1 plays from the vault, an
// unsaved chapter reads from the built-in text, and tafsir says it cannot load.
// (The engine has no switch for the browser's offline flag here; the web journey covers the banner.)
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { Keys, sleep, startNativeJourney } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);
const JUZ_30 = Array.from({ length: 37 }, (_, i) => 78 + i);
const status = `document.querySelector('[role="status"]')?.textContent ?? ''`;

describe('journey 4: offline (native window)', { skip }, () => {
  let home;
  let ui;

  before(async () => ({ home, ui } = await j.open()));
  after(() => j?.close(ui));

  async function download(count, choose) {
    await ui.click('button', 'Settings');
    await ui.click('dialog button', 'Offline');
    await choose();
    await ui.click('dialog button', /^Download for offline/);
    await ui.waitFor(`(${status}).startsWith('Saved offline: ${count} (')`, { timeoutMs: 180_000 });
    await ui.keys(Keys.Escape);
  }

  it('saves chapter 1 and juz 30 into the vault', async () => {
    await download(1, async () => {});
    await download(37, async () => {
      await ui.click('dialog button', 'Specific Juz');
      await ui.click('dialog button[aria-label="Specific Juz"]');
      await ui.click('[role="option"]', 'Juz 30');
    });
    const vault = join(home.dataHome, 'com.miraq.quran', 'offline');
    const saved = readdirSync(vault).sort((a, b) => Number(a.split('_')[1]) - Number(b.split('_')[1]));
    assert.deepEqual(
      saved,
      [1, ...JUZ_30].map((c) => `7_${c}`),
    );
    for (const key of saved) {
      for (const f of ['meta.json', 'verses.json', 'audio_data.json', 'audio.mp3'])
        assert.ok(existsSync(join(vault, key, f)), `${key}/${f}`);
    }
  });

  it('after a restart without the service: audio filter, saved audio, built-in text, tafsir message', async () => {
    await ui.close();
    ui = null;
    // Every request dropped at the socket, as for an unreachable service; the fake keeps its
    // port, so no other run on this machine can answer in its place.
    j.fake.setFault(/./, { drop: true });
    try {
      ui = await j.start(home);
      await ui.nav('Quran');
      await ui.waitFor(`document.querySelector('h1')?.textContent === '1. Al-Fatihah'`);
      await ui.click('button', /^Select surah/);
      await ui.click('[role="dialog"] button, dialog button', 'Audio (38)');
      await ui.waitFor(`document.querySelector('button.drawer-filter[aria-pressed="true"]')?.textContent === 'Audio (38)'`);
      const listed = await ui.js(
        `return [...document.querySelectorAll('dialog li, [role="dialog"] li')].filter((li) => li.getClientRects().length).map((li) => Number(li.textContent.match(/^\\d+/)?.[0]))`,
      );
      assert.deepEqual(listed, [1, ...JUZ_30]);
      await ui.shot('journey4-native-drawer-audio-filter');
      await ui.keys(Keys.Escape);

      await ui.click('button', 'Play surah');
      await ui.waitFor(`document.querySelector('[id="verse-1:2"]')?.getAttribute('data-active-verse') === 'true'`, { timeoutMs: 30_000 });
      // The Pause a user can press: the reader's own, or once the recitation has carried that
      // under the top bar, the dock's. The page goes on following the recitation, so the one
      // chosen can pass under the bar before the press; then the choice is made again.
      for (let attempt = 0; ; attempt++) {
        await ui.waitFor(
          `document.querySelector('.reader-listen-dock-play') || document.querySelector('button.reader-play').getBoundingClientRect().top >= document.querySelector('.shell-topbar').getBoundingClientRect().bottom`,
        );
        const docked = await ui.js(`return document.querySelector('.reader-listen-dock-play') !== null`);
        try {
          await ui.click(docked ? 'button.reader-listen-dock-play' : 'button.reader-play', 'Pause', { tries: 1 });
          break;
        } catch (error) {
          if (attempt >= 20 || !/intercepted|not interactable|stale/.test(error.message)) throw error;
          await sleep(200);
        }
      }

      await ui.click('button', 'Next surah');
      await ui.waitFor(`document.querySelector('h1')?.textContent === '2. Al-Baqarah' && document.querySelector('[id="verse-2:2"]')`, {
        timeoutMs: 60_000,
      });
      assert.match(await ui.js(`return document.querySelector('[id="verse-2:2"]').textContent`), /[\u0600-\u06ff]{3}/);
      await ui.click('[id="verse-2:2"] button', 'Tafsir & note 2:2');
      await ui.waitFor(`document.body.textContent.includes('Tafsir could not be loaded while offline.')`, { timeoutMs: 60_000 });
      await ui.shot('journey4-native-tafsir-offline');
      await ui.keys(Keys.Escape);

      // Without the page fonts (never fetched online) the Mushaf Flow sets the built-in text.
      await ui.click('[aria-label="Reading mode"] button', 'Mushaf Flow');
      await ui.waitFor(`document.querySelector('.mushaf-folio.is-text[data-shaped="true"]')`);
      await ui.shot('journey4-native-mushaf-flow-offline', { readme: 'reader-mushaf' });
      await ui.click('[aria-label="Reading mode"] button', 'Study');
    } finally {
      j.fake.clearFaults();
    }
  });
});
