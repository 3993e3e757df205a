// A backup exported from the account view lands as a file in the user's download folder; the
// window saves nothing that the page did not make itself.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { acquireDisplay, assertRunnable, freshHome, noDisplayReason, startApp } from '../lib/webdriver.mjs';

const display = await acquireDisplay();

describe('backup export in the window', { skip: display ? false : noDisplayReason }, () => {
  let home;
  let app;
  let downloads;

  before(async () => {
    assertRunnable();
    home = freshHome();
    downloads = join(home.root, 'Downloads');
    mkdirSync(downloads);
    app = await startApp({ display: display.display, home, extraEnv: { XDG_DOWNLOAD_DIR: downloads } });
  });

  after(async () => {
    await app?.close();
    home?.remove();
    await display.stop();
  });

  const saved = () => (existsSync(downloads) ? readdirSync(downloads).filter((n) => !n.endsWith('.wkdownload')) : []);

  async function waitForFiles(count) {
    for (let i = 0; i < 100 && saved().length < count; i += 1) await new Promise((r) => setTimeout(r, 100));
    return saved().sort();
  }

  it('saves the backup file with the accounts document, twice under two names', async () => {
    await app.waitFor(`document.querySelectorAll('.shell-nav-button').length === 6`);
    await app.execute(`document.querySelectorAll('.shell-nav-button')[5].click()`);
    await app.waitFor(`[...document.querySelectorAll('button')].some((b) => b.textContent.includes('Export backup'))`);
    const exportBackup = `[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Export backup')).click()`;
    await app.execute(exportBackup);
    const [first] = await waitForFiles(1);
    assert.match(first, /^miraq-backup-\d{4}-\d{2}-\d{2}\.json$/);
    const doc = JSON.parse(readFileSync(join(downloads, first), 'utf8'));
    assert.equal(doc.profiles[0].name, 'Default Reader');

    await app.execute(exportBackup);
    const both = await waitForFiles(2);
    assert.equal(both.length, 2);
    assert.ok(both.includes(first.replace(/\.json$/, ' (2).json')), both.join(', '));
  });

  it('refuses a download of a network address', async () => {
    const before = saved().length;
    await app.execute(
      `const a = document.createElement('a'); a.href = 'http://127.0.0.1:9/file.bin'; a.download = 'x.bin'; document.body.appendChild(a); a.click(); a.remove();`,
    );
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(saved().length, before);
  });
});
