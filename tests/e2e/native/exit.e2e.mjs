// How the real app ends when its window is closed (status 0, also with a download in flight),
// and how it outlives its page's process.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { acquireDisplay, assertRunnable, freshHome, launchApp, noDisplayReason, waitForProcesses } from '../lib/webdriver.mjs';

const display = await acquireDisplay();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const commandOf = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '';
  }
};

describe('closing the window', { skip: display ? false : noDisplayReason }, () => {
  let home;
  let stalled;
  let stalledUrl;

  before(async () => {
    assertRunnable();
    // Takes the request and never answers, so the download is still running at exit.
    stalled = createServer(() => {});
    await new Promise((r) => stalled.listen(0, '127.0.0.1', r));
    stalledUrl = `http://127.0.0.1:${stalled.address().port}/stalled.mp3`;
    home = freshHome();
  });

  after(async () => {
    stalled?.closeAllConnections();
    stalled?.close();
    home?.remove();
    await display.stop();
  });

  it('ends the process with status 0 and nothing on standard error, a download still running', async () => {
    const app = await launchApp({ display: display.display, home });
    try {
      await app.execute(`window.miraqNative.invoke('download_surah_offline', { payload: arguments[0] }).catch(() => {}); return null;`, [
        {
          reciterId: 7,
          reciterName: 'r',
          chapterId: 1,
          surahName: 's',
          surahArabic: 'x',
          versesCount: 7,
          versesJson: '[]',
          audioDataJson: '{}',
          audioUrl: stalledUrl,
        },
      ]);
      const tree = app.processTree();
      await app.cmd('DELETE', '/window').catch(() => {});
      const result = await Promise.race([app.exited, new Promise((r) => setTimeout(() => r('still running'), 15_000))]);
      assert.deepEqual(result, { code: 0, signal: null, stderr: '' });
      await waitForProcesses(tree);
    } finally {
      await app.close();
    }
  });

  it('loads the page again when its process crashes, and keeps what was saved', async () => {
    const app = await launchApp({ display: display.display, home });
    try {
      await app.waitFor(`document.querySelector('nav button') !== null`, { timeoutMs: 20_000 });
      await app.execute(`localStorage.setItem('miraq-crash-probe', 'kept'); return null;`);
      // The page's own process is the one that holds it; the engine may keep a spare one beside.
      const pages = app.processTree().filter((pid) => commandOf(pid).startsWith('WebKitWebProces'));
      assert.ok(pages.length > 0, 'no page process found');
      for (const pid of pages) process.kill(pid, 'SIGKILL');
      const end = Date.now() + 15_000;
      while (!app.stderr().includes('loading the page again') && Date.now() < end) await sleep(50);
      assert.match(app.stderr(), /the page's process crashed; loading the page again/);
      const again = await app.reopen();
      await again.waitFor(`document.querySelector('nav button') !== null`, { timeoutMs: 20_000 });
      assert.equal(await again.execute(`return localStorage.getItem('miraq-crash-probe');`), 'kept');
      await again.cmd('DELETE', '/window').catch(() => {});
      const result = await Promise.race([app.exited, new Promise((r) => setTimeout(() => r('still running'), 15_000))]);
      assert.equal(result.code, 0);
    } finally {
      await app.close();
    }
  });
});
