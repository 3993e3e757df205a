// The accounts document against faults planted under the app data folder, in the native
// window: saves that fail, a folder that cannot be made, documents the views would trip over,
// an emptied file, a restored backup and a pasted half emoji. Nothing the user did is lost at
// the next start, and the window never stays blank.
import { after, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { journeySkipReason } from '../../lib/journeys.mjs';
import { noDisplayReason } from '../../lib/webdriver.mjs';
import { Keys, readAccountsFile, startNativeJourney, until } from './nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);

const appDir = (home) => join(home.dataHome, 'com.miraq.quran');
const accountsPath = (home) => join(appDir(home), 'accounts_v1.json');
const SAVES_FAILING = 'Changes cannot be saved.';
const alertText = (ui) => ui.js(`return document.querySelector('.shell-save-failed')?.textContent ?? null`);
const toast = (ui, text) => ui.waitFor(`document.querySelector('.shell-toast')?.textContent?.includes(${JSON.stringify(text)})`);
const names = (doc) => doc.profiles.map((p) => p.name);

async function createAccount(ui, name) {
  await ui.nav('Account');
  await ui.type('input', 'Account name', name);
  await ui.click('button', 'Create local account');
  await ui.find('button', name);
}

/** Opens every view of the navigation bar and answers the texts of any recovery panel seen. */
async function visitEveryView(ui) {
  const panels = [];
  for (const view of ['Quran', 'Listening', 'Adhkar & Tasbih', 'Prayer & Azan', 'Account', 'Home']) {
    await ui.nav(view);
    await ui.waitFor(`document.querySelector('[aria-current="page"]')?.textContent?.includes(${JSON.stringify(view)})`);
    await ui.waitFor(`document.querySelector('.shell-column')?.children.length > 0`);
    const panel = await ui.js(`return document.querySelector('.shell-recovery')?.textContent ?? null`);
    if (panel) panels.push(`${view}: ${panel}`);
  }
  return panels;
}

async function importBackup(ui, home, name, doc) {
  const file = join(home.root, name);
  writeFileSync(file, typeof doc === 'string' ? doc : JSON.stringify(doc));
  await ui.nav('Account');
  const input = await ui.find('input[type="file"]', null, { visibleOnly: false });
  await ui.app.cmd('POST', `/element/${input}/value`, { text: file });
}

describe('damaged accounts data (native window)', { skip }, () => {
  let ui;
  const close = async () => {
    await ui?.close();
    ui = null;
  };
  // A test that failed half way leaves its window open; the next one closes it first.
  beforeEach(() => close().catch(() => {}));
  after(() => j?.close(ui));

  it('keeps an account whose saves failed across restarts and says once, with the host text, that saving fails', async () => {
    const home = j.newHome();
    ui = await j.start(home);
    await ui.find('nav button', 'Home');
    await until(() => readAccountsFile(home), 'the first document on disk');
    await close();

    // Every save now fails: the temporary file of the write is a folder.
    mkdirSync(join(appDir(home), 'accounts_v1.tmp'));
    ui = await j.start(home);
    await createAccount(ui, 'Lost');
    await ui.waitFor(`document.querySelector('.shell-save-failed')`);
    const notice = await alertText(ui);
    assert.ok(notice.startsWith(SAVES_FAILING), notice);
    assert.match(notice, /failed|denied|directory/i, `the host's own text is shown: ${notice}`);
    assert.equal(await ui.js(`return document.querySelectorAll('.shell-save-failed').length`), 1);
    assert.deepEqual(names(readAccountsFile(home)), ['Default Reader'], 'the disk keeps the older document');
    await ui.shot('damaged-accounts-saves-failing');
    await close();

    // Next start with the fault still there: the newer work is what the app shows.
    ui = await j.start(home);
    await ui.nav('Account');
    await ui.find('button', 'Lost');
    await ui.waitFor(`document.querySelector('.shell-save-failed')`);
    await close();

    // The fault gone, the start writes it to disk and the notice is gone.
    rmSync(join(appDir(home), 'accounts_v1.tmp'), { recursive: true });
    ui = await j.start(home);
    await ui.nav('Account');
    await ui.find('button', 'Lost');
    await until(() => names(readAccountsFile(home)).includes('Lost'), '"Lost" on disk');
    assert.equal(await alertText(ui), null);
    await close();
  });

  it('opens with "Default Reader" in memory when the data folder cannot be made', async () => {
    const home = j.newHome();
    writeFileSync(join(home.root, 'not-a-folder'), 'x');
    ui = await j.start({ ...home, dataHome: join(home.root, 'not-a-folder', 'data') });
    await ui.find('nav button', 'Home');
    await ui.waitFor(`document.querySelector('.shell-save-failed')`);
    assert.match(await alertText(ui), /Unable to create app data dir: Not a directory/);
    await ui.nav('Account');
    await ui.find('button', 'Default Reader');
    await ui.shot('damaged-accounts-no-data-folder');
    await close();
  });

  it('repairs stored and imported documents that would break a view, and they survive a restart', async () => {
    const home = j.newHome();
    mkdirSync(appDir(home), { recursive: true });
    writeFileSync(accountsPath(home), '{"activeProfileId":"p1","profiles":[{"id":"p1","name":"Imported","bookmarks":[null]}]}');
    ui = await j.start(home);
    await ui.find('nav button', 'Home');
    assert.deepEqual(await visitEveryView(ui), []);
    await ui.nav('Account');
    await ui.find('button', 'Imported');

    const backups = [
      { activeProfileId: 'p2', profiles: [{ id: 'p2', name: 'Older shape', settings: { selectedTranslationIds: 85 } }] },
      { activeProfileId: 'p3', profiles: [null, { id: 'p3' }] },
      {
        activeProfileId: 'p4',
        profiles: [
          { id: 'p4', name: 'Bare', settings: null, prayerConfig: 'x', reminders: [null, 1], notes: { '1:1': null }, activityLog: [] },
        ],
      },
    ];
    for (const [i, backup] of backups.entries()) {
      await importBackup(ui, home, `backup-${i}.json`, backup);
      await toast(ui, 'Backup restored');
      assert.deepEqual(await visitEveryView(ui), [], JSON.stringify(backup));
    }
    const saved = await until(() => {
      const d = readAccountsFile(home);
      return d?.activeProfileId === 'p4' && d;
    }, 'the last backup on disk');
    assert.ok(Array.isArray(saved.profiles[0].reminders) && saved.profiles[0].reminders.length === 0);
    await close();

    ui = await j.start(home);
    await ui.find('nav button', 'Home');
    assert.deepEqual(await visitEveryView(ui), []);
    await ui.nav('Account');
    await ui.find('button', 'Bare');
    await close();
  });

  it('takes the mirror over an emptied accounts file and keeps the empty file aside', async () => {
    const home = j.newHome();
    ui = await j.start(home);
    await ui.find('nav button', 'Home');
    // The first chapter load's progress is on disk, so no save of it comes after the plant.
    await until(() => readAccountsFile(home)?.profiles[0].totalAyahsRead > 0, 'the first progress on disk');
    await ui.js(`const doc = JSON.parse(localStorage.getItem('miraq:accounts_v1'));
      const p = doc.profiles[0];
      p.name = 'Keeper';
      p.bookmarks = [{ verseKey: '2:255', chapterId: 2, verseNumber: 255, surahName: 'Al-Baqarah', arabicSnippet: '', createdAt: '2026-01-01T00:00:00.000Z' }];
      p.notes = { '2:255': { verseKey: '2:255', text: 'kept note', updatedAt: '2026-01-01T00:00:00.000Z' } };
      localStorage.setItem('miraq:accounts_v1', JSON.stringify(doc));`);
    await close();

    writeFileSync(accountsPath(home), '');
    ui = await j.start(home);
    await ui.nav('Account');
    await ui.find('button', 'Keeper');
    await ui.find('button', /Al-Baqarah · 2:255/);
    const doc = await until(() => {
      const d = readAccountsFile(home);
      return d?.profiles[0].name === 'Keeper' && d;
    }, 'the mirror written back to the file');
    assert.equal(doc.profiles[0].notes['2:255'].text, 'kept note');
    const aside = readdirSync(appDir(home)).filter((n) => n.startsWith('accounts_v1-unusable-'));
    assert.equal(aside.length, 1, `the empty file kept aside: ${readdirSync(appDir(home))}`);
    assert.equal(readFileSync(join(appDir(home), aside[0]), 'utf8'), '');
    await close();
  });

  it('keeps a restored backup exactly as it was exported', async () => {
    const home = j.newHome();
    ui = await j.start(home);
    await ui.find('nav button', 'Home');
    const current = await until(() => readAccountsFile(home), 'the first document');
    const restored = JSON.parse(JSON.stringify(current.profiles[0]));
    Object.assign(restored, {
      id: 'restored',
      name: 'Restored',
      lastRead: { chapterId: 18, verseNumber: 10, pageNumber: 294 },
      totalAyahsRead: 100,
      streakDays: 4,
      lastActiveDate: '2020-01-01',
    });
    // Another translation, so that the reader's verses load again under the restored settings.
    restored.settings.selectedTranslationIds = [20];
    await importBackup(ui, home, 'restore.json', { activeProfileId: 'restored', profiles: [restored] });
    await toast(ui, 'Backup restored');
    await ui.nav('Quran');
    await ui.waitFor(`document.querySelectorAll('.verse-row').length > 0`);
    // A later change is saved after anything the restore set off.
    await ui.nav('Account');
    await ui.type('input[type="number"]', null, '33');
    await ui.keys(Keys.Enter);
    const doc = await until(() => {
      const d = readAccountsFile(home);
      return d?.profiles[0].dailyGoalAyahs === 33 && d;
    }, 'the goal change on disk');
    const p = doc.profiles[0];
    assert.deepEqual(
      {
        lastRead: p.lastRead,
        totalAyahsRead: p.totalAyahsRead,
        streakDays: p.streakDays,
        lastActiveDate: p.lastActiveDate,
        activityLog: p.activityLog,
      },
      { lastRead: restored.lastRead, totalAyahsRead: 100, streakDays: 4, lastActiveDate: '2020-01-01', activityLog: restored.activityLog },
    );
    await close();
  });

  it('stores a name with half an emoji as U+FFFD and goes on saving', async () => {
    const home = j.newHome();
    ui = await j.start(home);
    await ui.nav('Account');
    // Typed through the page: a lone surrogate is what a broken paste leaves in the field.
    await ui.js(`const input = document.querySelector('input[aria-label="Account name"]');
      input.value = 'Broken \\ud83d';
      input.dispatchEvent(new Event('input', { bubbles: true }));`);
    await ui.click('button', 'Create local account');
    await ui.find('button', 'Broken \ufffd');
    await createAccount(ui, 'After');
    const doc = await until(() => {
      const d = readAccountsFile(home);
      return d?.profiles.length === 3 && d;
    }, 'both accounts on disk');
    assert.deepEqual(names(doc), ['Default Reader', 'Broken \ufffd', 'After']);
    assert.equal(existsSync(join(appDir(home), 'accounts_v1.tmp')), false);
    await close();
  });
});
