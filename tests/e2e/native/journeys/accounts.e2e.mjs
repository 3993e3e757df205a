// Journey 6 in the native window: a second account with its own dark palette, switching with
// the transition guard, a backup exported to a file, imported into a fresh data folder, and a
// malformed backup that leaves the accounts file as it was.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { readAccountsFile, sleep, startNativeJourney, until } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);

const toast = (ui, text) => ui.waitFor(`document.querySelector('[role="status"]')?.textContent?.includes(${JSON.stringify(text)})`);

describe('journey 6: accounts and backups (native window)', { skip }, () => {
  let home;
  let ui;
  let backupFile;

  before(async () => ({ home, ui } = await j.open()));
  after(() => j?.close(ui));

  it('creates a second account with a dark palette and switches back without transitions', async () => {
    await ui.nav('Account');
    await ui.type('input', 'Account name', 'Second Reader');
    await ui.click('button', 'Create local account');
    await ui.find('button', 'Second Reader');
    const doc = await until(() => {
      const d = readAccountsFile(home);
      return d?.profiles.length === 2 && d;
    }, 'the second account in the file');
    const second = doc.profiles.find((p) => p.name === 'Second Reader');
    if (doc.activeProfileId !== second.id) await ui.click('button', 'Second Reader');
    await ui.click('button', 'Settings');
    await ui.click('button', 'Dark');
    await ui.click('button', 'OLED Night');
    await ui.keys('\uE00C');
    await ui.waitFor(`document.documentElement.dataset.palette === 'oled'`);
    await ui.shot('journey6-native-second-account-dark');
    await until(() => readAccountsFile(home).profiles.find((p) => p.id === second.id).settings.palette === 'oled', 'the palette saved');

    await ui.js(`window.__guardSeen = false;
      new MutationObserver(() => {
        if (document.documentElement.classList.contains('theme-switching')) window.__guardSeen = true;
      }).observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });`);
    await ui.click('button', 'Default Reader');
    await ui.waitFor(`document.documentElement.dataset.palette === 'alabaster'`);
    assert.equal(await ui.js('return window.__guardSeen'), true);
    await until(() => readAccountsFile(home).activeProfileId === doc.profiles[0].id, 'the switch saved');
  });

  it('exports the backup as a file named after the day', async () => {
    await ui.click('button', 'Export backup JSON');
    await toast(ui, 'Backup exported');
    const today = await ui.js(
      `const d = new Date(); return [d.getFullYear(), String(d.getMonth() + 1).padStart(2, '0'), String(d.getDate()).padStart(2, '0')].join('-')`,
    );
    // Without a downloads folder, the engine saves into the home folder.
    const name = `miraq-backup-${today}.json`;
    backupFile = await until(() => [join(home.root, 'Downloads', name), join(home.root, name)].find(existsSync), name);
    const backup = JSON.parse(readFileSync(backupFile, 'utf8'));
    assert.deepEqual(
      backup.profiles.map((p) => p.name),
      ['Default Reader', 'Second Reader'],
    );
  });

  it('restores everything into a fresh data folder, and a malformed file changes nothing', async () => {
    await ui.close();
    ui = null;
    const fresh = j.newHome();
    ui = await j.start(fresh);
    await ui.find('nav button', 'Home');
    await ui.nav('Account');
    const fileInput = () => ui.find('input[type="file"]', null, { visibleOnly: false });
    const input = await fileInput();
    await ui.app.cmd('POST', `/element/${input}/value`, { text: backupFile });
    await toast(ui, 'Backup restored');
    await ui.find('button', 'Second Reader');
    const original = JSON.parse(readFileSync(backupFile, 'utf8'));
    const restored = await until(() => {
      const d = readAccountsFile(fresh);
      return d?.profiles.length === 2 && d;
    }, 'the restored accounts file');
    assert.deepEqual(
      restored.profiles.map((p) => p.id),
      original.profiles.map((p) => p.id),
    );
    assert.equal(restored.profiles[1].settings.palette, 'oled');

    const bad = join(fresh.root, 'broken.json');
    writeFileSync(bad, '{"activeProfileId": 3, "profiles": "no"');
    const before = readFileSync(join(fresh.dataHome, 'com.miraq.quran', 'accounts_v1.json'), 'utf8');
    await ui.app.cmd('POST', `/element/${await fileInput()}/value`, { text: bad });
    await toast(ui, 'Unable to read backup file');
    await sleep(500);
    assert.equal(readFileSync(join(fresh.dataHome, 'com.miraq.quran', 'accounts_v1.json'), 'utf8'), before);
    await ui.find('button', 'Second Reader');
    await ui.shot('journey6-native-malformed-backup');
    assert.ok(readdirSync(fresh.root).includes('broken.json'));
  });
});
