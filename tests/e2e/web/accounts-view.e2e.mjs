// The accounts view in Chromium, in English and Arabic, with its controls driven by a real
// pointer and keyboard. A test-only harness page (built here, outside the shipped site) hosts it
// the way the shell does, over the real web storage layer. Screenshots go to test-artifacts/.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { lowContrastUnderEveryPalette } from '../lib/contrast.mjs';
import { buildHarnessPage } from '../lib/harness-page.mjs';
import { startStaticServer } from '../lib/static-server.mjs';

const repo = fileURLToPath(new URL('../../../', import.meta.url));
const harnessRoot = fileURLToPath(new URL('./accounts-harness/', import.meta.url));
const outDir = `${repo}build/e2e/accounts-harness`;
const artifacts = `${repo}test-artifacts`;
const dataDir = `${repo}ui/data`;
const skip = !hasChromium ? 'no /usr/bin/chromium' : !existsSync(`${dataDir}/chapters-en.json`) ? 'needs the generated ui/data' : false;

const pad = (n) => String(n).padStart(2, '0');
function dayKey(daysAgo) {
  const d = new Date();
  d.setDate(d.getDate() - daysAgo);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

function seededDocument() {
  // Verse text comes from the data package, never typed by hand.
  const chapter2 = JSON.parse(readFileSync(`${repo}node_modules/quran-json/dist/chapters/2.json`, 'utf8'));
  const verse = chapter2.verses.find((v) => v.id === 255);
  const activityLog = {};
  for (const [daysAgo, ayahs, minutes] of [
    [0, 12, 2],
    [1, 5, 0],
    [2, 25, 3],
    [4, 2, 0],
    [6, 40, 0],
    [9, 8, 1],
  ]) {
    const date = dayKey(daysAgo);
    activityLog[date] = { date, ayahsRead: ayahs, minutesListened: minutes, adhkarCompleted: 0 };
  }
  const base = {
    createdAt: new Date().toISOString(),
    dailyGoalAyahs: 20,
    dailyGoalMinutes: 15,
    lastActiveDate: dayKey(0),
    totalMinutesListened: 41,
    totalTasbihCount: 99,
    notes: {},
  };
  return {
    activeProfileId: 'prof-1-aaaaa',
    profiles: [
      {
        ...base,
        id: 'prof-1-aaaaa',
        name: 'Default Reader',
        avatarColor: 'oklch(0.46 0.125 168)',
        lastRead: { chapterId: 2, verseNumber: 255, pageNumber: 42 },
        streakDays: 3,
        totalAyahsRead: 412,
        memorizedSurahs: [1, 112, 113, 114],
        activityLog,
        bookmarks: [
          {
            verseKey: '2:255',
            chapterId: 2,
            verseNumber: 255,
            surahName: 'Al-Baqarah',
            arabicSnippet: Array.from(verse.text).slice(0, 64).join(''),
            createdAt: new Date().toISOString(),
          },
        ],
      },
      {
        ...base,
        id: 'prof-2-bbbbb',
        name: 'Maryam',
        avatarColor: 'oklch(0.47 0.13 252)',
        lastRead: { chapterId: 1, verseNumber: 1, pageNumber: 1 },
        streakDays: 1,
        totalAyahsRead: 0,
        memorizedSurahs: [],
        activityLog: {},
        bookmarks: [],
      },
    ],
  };
}

describe('accounts view in Chromium', { skip }, () => {
  let site;
  let browser;

  before(async () => {
    await buildHarnessPage({ root: harnessRoot, outDir, base: './' });
    site = await startStaticServer({ root: outDir });
    browser = await launchChromium();
    mkdirSync(artifacts, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  // The seeded accounts arrive the way a user brings them: as a backup file through the import
  // button, which also completes the profiles' missing settings from the defaults.
  async function openSeeded() {
    const context = await browser.newContext({ colorScheme: 'light', viewport: { width: 1200, height: 1300 } });
    const page = await context.newPage();
    await page.goto(`${site.url}/index.html`);
    await page.evaluate(() => window.localStorage.clear());
    await page.reload();
    await page.waitForSelector('.accounts-memorized-item');
    await page.setInputFiles('input[type="file"]', {
      name: 'backup.json',
      mimeType: 'application/json',
      buffer: Buffer.from(JSON.stringify(seededDocument())),
    });
    await page.getByText('Backup restored').waitFor();
    return { context, page };
  }

  it('shows the view in English, then in Arabic right to left after choosing the language', async () => {
    const { context, page } = await openSeeded();
    assert.equal(await page.textContent('h1'), 'Local Accounts');
    assert.equal(await page.textContent('.accounts-goal-line'), 'Today: 12 / 20 verses');
    assert.equal(await page.textContent('.accounts-goal-percent'), '60%');
    assert.equal(await page.locator('.activity-cell').count(), 14);
    assert.deepEqual(await page.$$eval('.activity-cell', (cells) => cells.map((c) => c.dataset.level).join('')), '00002003010312');
    await page.getByRole('button', { name: 'Continue reading: Al-Baqarah (2:255)' }).waitFor();
    await page.screenshot({ path: `${artifacts}/accounts-en.png`, fullPage: true });

    await page.getByRole('combobox', { name: 'Interface language' }).click();
    await page.getByRole('option', { name: 'العربية' }).click();
    await page.waitForFunction(() => document.documentElement.dir === 'rtl');
    assert.equal(await page.textContent('h1'), 'الحسابات المحلية');
    assert.equal(await page.getAttribute('html', 'lang'), 'ar');
    assert.equal(await page.evaluate(() => window.localStorage.getItem('miraq-ui-lang')), 'ar');
    await page.getByRole('button', { name: 'متابعة القراءة: Al-Baqarah (2:255)' }).waitFor();
    // The bookmark's Latin title starts at the right edge, like the Arabic snippet under it.
    const [title, snippet] = await page.$$eval('.accounts-bookmark-title, .accounts-bookmark-snippet', (els) =>
      els.map((e) => {
        const text = document.createRange();
        text.selectNodeContents(e);
        return text.getBoundingClientRect().right;
      }),
    );
    assert.ok(Math.abs(title - snippet) < 1, `title ends at ${title}, snippet at ${snippet}`);
    await page.screenshot({ path: `${artifacts}/accounts-ar.png`, fullPage: true });
    await context.close();
  });

  it('tints the activity cells in the accent hue under every palette, light and dark', async () => {
    const { context, page } = await openSeeded();
    const hues = await page.evaluate(async () => {
      const ctx = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
      // Hue angle in oklab of a computed colour, read back through a canvas as sRGB.
      const hue = (css) => {
        ctx.clearRect(0, 0, 1, 1);
        ctx.fillStyle = css;
        ctx.fillRect(0, 0, 1, 1);
        const [r, g, b] = [...ctx.getImageData(0, 0, 1, 1).data].map((v) => {
          v /= 255;
          return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
        });
        const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
        const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
        const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
        const a = 1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s;
        const bb = 0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s;
        return (Math.atan2(bb, a) * 180) / Math.PI;
      };
      const root = document.documentElement;
      const meta =
        document.querySelector('meta[name="color-scheme"]') ??
        document.head.appendChild(Object.assign(document.createElement('meta'), { name: 'color-scheme' }));
      const out = [];
      for (const palette of ['alabaster', 'mushaf', 'oled', 'medina']) {
        for (const scheme of ['light', 'dark']) {
          root.dataset.palette = palette;
          meta.content = scheme;
          await new Promise((r) => window.requestAnimationFrame(r));
          const cell = (level) => window.getComputedStyle(document.querySelector(`.activity-cell[data-level="${level}"]`)).backgroundColor;
          const accent = window.getComputedStyle(document.querySelector('.activity-cell[data-level="3"]')).backgroundColor;
          out.push({ palette, scheme, accent: hue(accent), level1: hue(cell(1)), level2: hue(cell(2)) });
        }
      }
      return out;
    });
    for (const { palette, scheme, accent, level1, level2 } of hues) {
      for (const [level, h] of [
        ['1', level1],
        ['2', level2],
      ]) {
        const off = Math.abs(((h - accent + 540) % 360) - 180);
        assert.ok(off < 30, `${palette} ${scheme} level ${level}: hue ${h.toFixed(0)} against the accent's ${accent.toFixed(0)}`);
      }
    }
    await context.close();
  });

  it('keeps its text readable under every palette, light and dark', async () => {
    const { context, page } = await openSeeded();
    assert.deepEqual(await lowContrastUnderEveryPalette(page, '.accounts-view'), []);
    await context.close();
  });

  it('opens select menus at least 220 px and as wide as the trigger, borders included', async () => {
    const { context, page } = await openSeeded();
    for (const name of ['Interface language', 'Accent hue']) {
      await page.getByRole('combobox', { name }).click();
      const { menu, trigger } = await page.evaluate(() => {
        const open = document.querySelector('.sleek-select.is-open');
        // Layout widths: the menu's pop-in scale must not count.
        return {
          menu: open.querySelector('.sleek-select-menu').offsetWidth,
          trigger: open.querySelector('.sleek-select-trigger').offsetWidth,
        };
      });
      assert.ok(Math.abs(menu - Math.max(220, trigger)) < 1, `${name}: menu ${menu} px for a ${trigger} px trigger`);
      await page.keyboard.press('Escape');
    }
    await context.close();
  });

  it('creates, switches and hold-removes accounts and saves each change', async () => {
    const { context, page } = await openSeeded();
    const saved = () => page.evaluate(() => JSON.parse(window.localStorage.getItem('miraq:accounts_v1')));

    await page.getByRole('textbox', { name: 'Account name' }).fill('  Yusuf ');
    await page.keyboard.press('Enter');
    await page.getByText('Created account: Yusuf').waitFor();
    assert.deepEqual(
      (await saved()).profiles.map((p) => p.name),
      ['Default Reader', 'Maryam', 'Yusuf'],
    );
    assert.equal(await page.getByRole('textbox', { name: 'Account name' }).inputValue(), '');

    // A hold cut short does nothing; a full hold removes.
    const remove = page.getByRole('button', { name: 'Hold to remove Maryam' });
    const box = await remove.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.waitForTimeout(300);
    await page.mouse.up();
    await page.waitForTimeout(700);
    assert.equal((await saved()).profiles.length, 3);
    await page.mouse.down();
    await remove.waitFor({ state: 'detached', timeout: 3000 });
    await page.mouse.up();
    assert.deepEqual(
      (await saved()).profiles.map((p) => p.name),
      ['Default Reader', 'Yusuf'],
    );

    await page.getByRole('button', { name: 'Default Reader', exact: true }).click();
    assert.equal((await saved()).activeProfileId, 'prof-1-aaaaa');

    // The switch toggles from its label text.
    const toggle = page.getByRole('switch', { name: 'Show verse translations' });
    assert.equal(await toggle.getAttribute('aria-checked'), 'true');
    await page.getByText('Show verse translations', { exact: true }).click();
    assert.equal(await toggle.getAttribute('aria-checked'), 'false');
    await context.close();
  });
});
