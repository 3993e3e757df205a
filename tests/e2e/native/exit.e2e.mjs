// How the real app ends when its window is closed: status 0, also with a download in flight.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { acquireDisplay, assertRunnable, freshHome, launchApp, noDisplayReason, waitForProcesses } from '../lib/webdriver.mjs';

const display = await acquireDisplay();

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
});
