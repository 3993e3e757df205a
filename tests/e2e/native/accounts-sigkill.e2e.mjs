// The accounts document under fire: the real app saves a progress event for every tasbih tap in
// a tight loop while its process is killed with SIGKILL at random moments, fifty times. After each
// restart the document on disk and its localStorage mirror parse whole, and the app carries on
// from what was on disk when it died.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { acquireDisplay, assertRunnable, freshHome, noDisplayReason, startApp } from '../lib/webdriver.mjs';
import { appPid, processesOn, settled } from '../lib/process.mjs';

const display = await acquireDisplay();
const kills = Number(process.env.MIRAQ_SIGKILL_ROUNDS ?? 50);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** The accounts document of a stored text; fails the test when it is not one whole document. */
function documentOf(text, where) {
  assert.ok(text !== null && text !== '', `${where}: empty`);
  let doc;
  assert.doesNotThrow(() => (doc = JSON.parse(text)), `${where}: not JSON (torn?): ${text.slice(0, 80)}`);
  assert.equal(typeof doc.activeProfileId, 'string', where);
  assert.ok(Array.isArray(doc.profiles) && doc.profiles.length === 1, where);
  assert.ok(Number.isInteger(doc.profiles[0].totalTasbihCount), where);
  return doc;
}

async function killApp(dataHome) {
  for (let i = 0; i < 100 && appPid(dataHome); i++) {
    try {
      process.kill(appPid(dataHome), 'SIGKILL');
    } catch {
      // already gone
    }
    await sleep(20);
  }
  // The engine's helpers follow their app; one that lingers would keep its display connection and
  // its storage open into the next round.
  try {
    await settled(dataHome, 5_000);
  } catch {
    for (const pid of processesOn(dataHome)) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
    await settled(dataHome);
  }
}

const tasbihTotal = (doc) => doc.profiles[0].totalTasbihCount;

describe('accounts document under SIGKILL', { skip: display ? false : noDisplayReason }, () => {
  let home;
  let file;
  before(() => {
    assertRunnable();
    home = freshHome('miraq-sigkill-');
    file = join(home.dataHome, 'com.miraq.quran', 'accounts_v1.json');
  });
  after(async () => {
    if (home) await settled(home.dataHome).catch(() => {});
    home?.remove();
    await display?.stop();
  });

  it(`keeps one whole saved version through ${kills} kills`, { timeout: 600_000 }, async () => {
    let onDiskAtKill = 0;
    let profileId = null;
    let mirrorLagMax = 0;
    for (let round = 0; round <= kills; round++) {
      const app = await startApp({ display: display.display, home });
      try {
        // Checked once the file existed at a kill (the first save may come after the first kill).
        if (profileId) {
          const doc = documentOf(readFileSync(file, 'utf8'), `file after kill ${round}`);
          // Saved whole by rename: what was on disk when the process died is still there.
          assert.ok(tasbihTotal(doc) >= onDiskAtKill, `file went back from ${onDiskAtKill} to ${tasbihTotal(doc)}`);
          assert.equal(doc.activeProfileId, profileId, 'the same account, not a fresh one');
          const mirror = await app.execute(`return localStorage.getItem('miraq:accounts_v1')`);
          if (mirror !== null) {
            const m = documentOf(mirror, `mirror after kill ${round}`);
            mirrorLagMax = Math.max(mirrorLagMax, onDiskAtKill - tasbihTotal(m));
          }
        }
        await app.waitFor(`[...document.querySelectorAll('.shell-nav-button')].some((b) => b.textContent.includes('Adhkar'))`);
        await app.execute(`[...document.querySelectorAll('.shell-nav-button')].find((b) => b.textContent.includes('Adhkar')).click()`);
        await app.waitFor(`document.querySelector('[data-testid="tasbih-count"]')`);
        if (round === kills) {
          // The last start only checks what the previous kill left.
          const doc = documentOf(readFileSync(file, 'utf8'), 'file at the end');
          assert.ok(tasbihTotal(doc) > 0, 'taps were saved');
          break;
        }
        // Taps as fast as the page takes them; each one saves the whole document.
        await app.execute(`window.__tapping = setInterval(() => {
          const b = document.querySelector('[data-testid="tasbih-count"]');
          for (let i = 0; i < 3; i++) b.click();
        }, 1)`);
        await sleep(40 + Math.floor(Math.random() * 360));
        const pid = appPid(home.dataHome);
        assert.ok(pid, 'the app process is found');
        if (existsSync(file)) {
          const doc = documentOf(readFileSync(file, 'utf8'), `file before kill ${round + 1}`);
          onDiskAtKill = tasbihTotal(doc);
          profileId ??= doc.activeProfileId;
        }
        process.kill(pid, 'SIGKILL');
      } finally {
        // Also on the last round and after a failure: no app outlives its round.
        await killApp(home.dataHome);
        await app.driver.stop();
      }
    }
    assert.ok(profileId, 'the accounts document was written');
    console.log(
      `# ${kills} kills, ${onDiskAtKill} taps on disk at the last one; the mirror lagged the file by at most ${mirrorLagMax} taps after a restart`,
    );
  });
});
