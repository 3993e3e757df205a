// The page's own storage outlives the process: the window keeps a persistent engine profile
// under the app data directory.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { acquireDisplay, assertRunnable, freshHome, noDisplayReason, startApp } from '../lib/webdriver.mjs';

const display = await acquireDisplay();

describe('web storage across restarts', { skip: display ? false : noDisplayReason }, () => {
  let home;

  before(() => {
    assertRunnable();
    home = freshHome();
  });

  after(async () => {
    home?.remove();
    await display.stop();
  });

  it('keeps localStorage and IndexedDB when the app is started again', async () => {
    const first = await startApp({ display: display.display, home });
    try {
      const wrote = await first.evaluate(`async () => {
        localStorage.setItem('miraq:restart-probe', 'kept');
        const db = await new Promise((res, rej) => {
          const open = indexedDB.open('miraq-restart-probe', 1);
          open.onupgradeneeded = () => open.result.createObjectStore('s');
          open.onsuccess = () => res(open.result);
          open.onerror = () => rej(String(open.error));
        });
        await new Promise((res, rej) => {
          const tx = db.transaction('s', 'readwrite');
          tx.objectStore('s').put('kept too', 'k');
          tx.oncomplete = res;
          tx.onerror = () => rej(String(tx.error));
        });
        db.close();
        return localStorage.getItem('miraq:restart-probe');
      }`);
      assert.deepEqual(wrote, { ok: true, value: 'kept' });
    } finally {
      await first.close();
    }

    const second = await startApp({ display: display.display, home });
    try {
      const read = await second.evaluate(`async () => {
        const db = await new Promise((res, rej) => {
          const open = indexedDB.open('miraq-restart-probe', 1);
          open.onsuccess = () => res(open.result);
          open.onerror = () => rej(String(open.error));
        });
        const value = await new Promise((res, rej) => {
          const get = db.transaction('s').objectStore('s').get('k');
          get.onsuccess = () => res(get.result);
          get.onerror = () => rej(String(get.error));
        });
        db.close();
        return [localStorage.getItem('miraq:restart-probe'), value];
      }`);
      assert.deepEqual(read, { ok: true, value: ['kept', 'kept too'] });
    } finally {
      await second.close();
    }
  });
});
