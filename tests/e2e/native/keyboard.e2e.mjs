// The keyboard in the native window: one Escape closes each dialog from its search field with
// what was typed kept, a jump leaves the focus on the verse, the shortcuts (Space without
// scrolling, the arrows, B, Alt+digit, ?) act, and an Arabic reminder time reads hours first.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { journeySkipReason } from '../lib/journeys.mjs';
import { cropPng, decodePng, inkColumns, profileDistance } from '../lib/ink.mjs';
import { noDisplayReason } from '../lib/webdriver.mjs';
import { Keys, readAccountsFile, startNativeJourney, until } from './journeys/nativeApp.mjs';

const j = journeySkipReason() ? null : await startNativeJourney();
const skip = journeySkipReason() || (j ? false : noDisplayReason);
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const K = { ...Keys, Alt: '\uE00A', Space: '\uE00D', Left: '\uE012', Up: '\uE013', Right: '\uE014' };
const active = (doc) => doc.profiles.find((p) => p.id === doc.activeProfileId);
const isOpen = (css) => `document.querySelector('${css}')?.open === true`;
const isClosed = (css) => `document.querySelector('${css}')?.open === false`;
const hasButton = (name) =>
  `[...document.querySelectorAll('button')].some((b) => (b.getAttribute('aria-label') ?? b.textContent).trim() === '${name}')`;

describe('keyboard (native window)', { skip }, () => {
  let home;
  let ui;

  before(async () => ({ home, ui } = await j.open()));
  after(() => j?.close(ui));

  it('closes search with one Escape from its field, keeps the query, and focuses the verse after a jump', async () => {
    await ui.keys(K.Control, 'k');
    await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', 'kahf');
    await ui.waitFor(
      `document.activeElement?.type === 'search' && document.querySelector('dialog.search-dialog [data-section="chapters"]')?.textContent.includes('Al-Kahf')`,
    );
    await ui.keys(K.Escape);
    await ui.waitFor(isClosed('dialog.search-dialog'));
    await ui.keys(K.Control, 'k');
    await ui.waitFor(
      `${isOpen('dialog.search-dialog')} && document.activeElement?.value === 'kahf' && document.querySelector('dialog.search-dialog [data-section="chapters"]')?.textContent.includes('Al-Kahf')`,
    );

    await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', '2:255');
    await ui.keys(K.Enter);
    await ui.waitFor(`document.activeElement?.id === 'verse-2:255'`, { timeoutMs: 30_000 }).catch(async (error) => {
      const seen = await ui.js(`const row = document.getElementById('verse-2:255');
        return JSON.stringify({ focus: document.activeElement?.outerHTML.slice(0, 160), value: document.activeElement?.value, jump: document.querySelector('.search-jump')?.textContent, row: !!row,
          rowTop: row?.getBoundingClientRect().top, y: window.scrollY, rows: document.querySelectorAll('.verse-row').length,
          dialogs: [...document.querySelectorAll('dialog[open]')].map((d) => d.className), h1: document.querySelector('h1')?.textContent })`);
      throw new Error(`${error.message}\n${seen}`);
    });
    // The jump lands before the next press, as a user waits for it: until then the reader may
    // aim its scroll again, and a click aimed elsewhere would land on the verses instead.
    await ui.waitFor(`(() => { const r = document.getElementById('verse-2:255').getBoundingClientRect();
      return Math.abs(r.top + r.height / 2 - innerHeight / 2) <= 8; })()`);
  });

  it('closes the surah drawer and the settings dialog with one Escape from their filters, keeping them', async () => {
    await ui.click('button', /^Select surah/);
    await ui.type('dialog.surah-drawer input[type="search"]', 'Filter 114 surahs', 'kahf');
    await ui.waitFor(
      `document.activeElement?.type === 'search' && document.querySelectorAll('dialog.surah-drawer [data-chapter]').length === 1`,
    );
    await ui.keys(K.Escape);
    await ui.waitFor(isClosed('dialog.surah-drawer'));
    await ui.click('button', /^Select surah/);
    await ui.waitFor(
      `${isOpen('dialog.surah-drawer')} && document.querySelector('dialog.surah-drawer input[type="search"]').value === 'kahf'`,
    );
    await ui.keys(K.Escape);
    await ui.waitFor(isClosed('dialog.surah-drawer'));

    await ui.click('button', 'Settings');
    await ui.click('button', 'Translations');
    await ui.type('dialog.settings-dialog input[type="search"]', 'Filter translations by language or author...', 'english');
    await ui.waitFor(`document.activeElement?.type === 'search'`);
    await ui.keys(K.Escape);
    await ui.waitFor(isClosed('dialog.settings-dialog'));
    await ui.keys(K.Control, ',');
    await ui.waitFor(
      `${isOpen('dialog.settings-dialog')} && document.querySelector('dialog.settings-dialog input[type="search"]')?.value === 'english'`,
    );
    await ui.keys(K.Escape);
    await ui.waitFor(isClosed('dialog.settings-dialog'));
  });

  it('plays and pauses with Space without scrolling, steps verses with the arrows and bookmarks with B', async () => {
    await ui.keys(K.Control, 'k');
    await ui.type('input[type="search"]', 'Jump to surah, 2:255, or search verses', '1:5');
    await ui.keys(K.Enter);
    await ui.waitFor(`document.activeElement?.id === 'verse-1:5'`, { timeoutMs: 30_000 });
    await ui.js(`document.activeElement?.blur();
      // Listens after the app's own handler: a cancelled Space is one the page will not scroll on.
      window.__spaceCancelled = [];
      window.addEventListener('keydown', (e) => e.code === 'Space' && window.__spaceCancelled.push(e.defaultPrevented));`);
    await ui.keys(K.Space);
    await ui.waitFor(hasButton('Pause'), { timeoutMs: 30_000 });
    await ui.waitFor(`document.querySelector('[id="verse-1:1"]')?.getAttribute('data-active-verse') === 'true'`, { timeoutMs: 30_000 });
    await ui.keys(K.Right);
    await ui.waitFor(`document.querySelector('[id="verse-1:2"]')?.getAttribute('data-active-verse') === 'true'`);
    await ui.keys('b');
    await until(() => active(readAccountsFile(home))?.bookmarks.some((b) => b.verseKey === '1:2'), 'the bookmark of 1:2 in the file');
    await ui.keys(K.Space);
    await ui.waitFor(hasButton('Play surah')).catch(async (error) => {
      const seen = await ui.js(`return document.activeElement?.outerHTML.slice(0, 120)`);
      throw new Error(`${error.message}\nfocus: ${seen}`);
    });
    assert.deepEqual(await ui.js('return window.__spaceCancelled'), [true, true]);
  });

  it('opens the help with ? and changes views with Alt+digit in Arabic too', async () => {
    await ui.keys('?');
    await ui.waitFor(isOpen('dialog.shortcuts-dialog'));
    await ui.keys(K.Escape);
    await ui.waitFor(isClosed('dialog.shortcuts-dialog'));
    await ui.click('button', 'Settings');
    await ui.click('button', 'Appearance');
    await ui.click('button', 'العربية (RTL)');
    await ui.keys(K.Escape);
    await ui.waitFor(`document.documentElement.dir === 'rtl' && ${isClosed('dialog.settings-dialog')}`);
    await ui.keys(K.Alt, '5');
    await ui.waitFor(
      `[...document.querySelectorAll('nav button')].indexOf(document.querySelector('nav button[aria-current="page"]')) === 4 && document.querySelector('input[type="time"]')`,
    );
  });

  it('shows an Arabic reminder time with the hours first', async () => {
    await ui.js(`const input = document.querySelector('input[type="time"]');
      input.scrollIntoView({ block: 'center' });
      // The same field, without a direction of its own, in a left-to-right and a right-to-left box.
      for (const dir of ['ltr', 'rtl']) {
        const reference = input.cloneNode();
        reference.removeAttribute('dir');
        reference.id = \`time-\${dir}\`;
        const box = document.createElement('div');
        box.dir = dir;
        box.append(reference);
        input.after(box);
      }
      for (const field of [input, ...document.querySelectorAll('#time-ltr, #time-rtl')]) {
        field.value = '06:30';
        field.dispatchEvent(new Event('input', { bubbles: true }));
        field.dispatchEvent(new Event('change', { bubbles: true }));
      }
      input.blur();`);
    await ui.waitFor(`document.querySelector('input[type="time"]').value === '06:30'`);
    await ui.app.waitForSteadyFrames();
    await ui.shot('keyboard-native-reminder-time-references');
    const window = decodePng(Buffer.from(await ui.app.cmd('GET', '/screenshot'), 'base64'));
    const columnsOf = async (css) => {
      const box = await ui.js(`const r = document.querySelector('${css}').getBoundingClientRect(); return [r.x, r.y, r.width, r.height]`);
      return inkColumns(cropPng(window, { x: box[0] + 2, y: box[1] + 2, width: box[2] - 4, height: box[3] - 4 }));
    };
    const shown = await columnsOf('input[type="time"]');
    const ltr = await columnsOf('#time-ltr');
    const rtl = await columnsOf('#time-rtl');
    await ui.js(`for (const id of ['time-ltr', 'time-rtl']) document.getElementById(id).parentElement.remove()`);
    // In a right-to-left box the window lays the fields out minutes first ("30:06"; the values
    // are set after the boxes, as the engine orders the fields when it builds them): the
    // reminder's field must be drawn as in the left-to-right box.
    const apart = { ltr: profileDistance(shown, ltr, 3), rtl: profileDistance(shown, rtl, 3), references: profileDistance(ltr, rtl, 3) };
    assert.ok(apart.references > 0.08 && apart.ltr < apart.rtl / 2, `not drawn hours first: ${JSON.stringify(apart)}`);
    const id = await ui.find('input[type="time"]', null);
    await ui.app.execute(`arguments[0].scrollIntoView({ block: 'center' })`, [{ [ELEMENT]: id }]);
    const width = await ui.js(`return document.querySelector('input[type="time"]').getBoundingClientRect().width`);
    // The field nearest the left edge takes the up arrow: hours when the time reads 06:30.
    await ui.app.cmd('POST', '/actions', {
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', origin: { [ELEMENT]: id }, x: -Math.floor(width / 2) + 12, y: 0 },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
          ],
        },
      ],
    });
    await ui.app.cmd('DELETE', '/actions').catch(() => {});
    await ui.keys(K.Up);
    await ui.shot('keyboard-native-reminder-time-ar');
    assert.equal(await ui.js(`return document.querySelector('input[type="time"]').value`), '07:30');
  });
});
